// The treatment room: the chosen patient's foot under the shower, then zoomed onto the injured toe,
// where the kit hands out the tools.
//
// One layer object holds every node of the room as a field, built once in init (SceneBuild.cpp) and
// moved in and out of view afterwards: unused nodes are parked far outside the screen. The source
// files split the room by concern:
//   Playarea1.cpp      scene(), create(), the initialisation order
//   SceneBuild.cpp     every node of the room, parked or in its first-view place
//   ToePlacement.cpp   the per-toe tables and moving the chosen toe's props onto it
//   BackAndHint.cpp    the back button and the hint card
//   Kit.cpp            the kit's bunches, Item_selecton and get_beck_button
//   TouchRouting.cpp   the three touch handlers, hide_object, particle_method, sound_effect_method
//   WashAndZoom.cpp    the shower, the towel and the zoom onto the toe
//   Tool*.cpp          one file per tool group: its sprites, take-out, put-back and touch branches
//   Board.cpp          the completion board's operations (the board itself is game/cast's)
#pragma once

#include <array>

#include "engine/Engine.h"
#include "game/app/ScreenLayer.h"
#include "game/cast/CompletionBoard.h"

class MenuPanel;

class Playarea1 : public game::Screen<Playarea1> {
public:
    bool init() override;
    const char* className() const override { return "Playarea1"; }

    // Positions are written in design units of the 768 x 1024 frame.
    eng::Vec2 at(float x, float y) const { return {x * sx, y * sy}; }
    float meanScale() const { return (sx + sy) * 0.5f; }
    /// The quick jelly on a tool sprite taken out: (1.15, 0.9) and (0.9, 1.1) times (sx, sy), 0.1 s
    /// each, then 0.1 s back to the mean scale (or to (sx, sy) when `toMean` is false).
    eng::Sequence* quickJelly(bool toMean = true) const;

    /// Where a point of the leg layer lands on screen once the zoom onto `toe` (1..5) has finished.
    static eng::Vec2 zoomedLegToScreen(int toe, const eng::Vec2& legPoint);
    /// The leg layer's scale once zoomed onto `toe` (1..5).
    static float zoomScale(int toe);

    // ---- Back button and hint (BackAndHint.cpp)
    void method_one(eng::Ref* sender);
    void display_hint();
    void hide_hint();
    void move_back_button_away();
    void put_back_button_back();

    // ---- Kit (Kit.cpp)
    void Item_selecton(eng::Ref* sender);
    void item_bunch1_display(float dt);
    void item_bunch2_display(float dt);
    void item_bunch3_display(float dt);
    void kit_close(float dt);
    void idle_effect_on_kit(float dt);
    void get_beck_button(float dt);

    // ---- Touch routing and the tool life cycle (TouchRouting.cpp); public so tests can drive them
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void hide_object(float dt);
    void particle_method(float dt);
    void sound_effect_method();
    void stop_tool_sounds();

    // ---- First wash and zoom (WashAndZoom.cpp)
    void wc_zoom_view();

    // ---- Completion board (Board.cpp)
    void create_complete_board();
    void open_complete_board();
    void close_complete_board();
    CompletionBoard& board() { return _board; }

    // ---- Tool groups (each in its own file)
    void BlueGemsCreate();
    void BlueGemsAnimation();
    void forkRotate(float dt);
    void forkAnimation(int index);
    void bandage_ckeck_method(float dt);
    void Change_Xray_Image();
    void clearTexture();
    void drawTexture();

    /// The touch in the room's coordinates and in the leg layer's, and the previous touch point.
    struct TouchPoints {
        eng::Vec2 touch;
        eng::Vec2 leg;
        eng::Vec2 previous;
    };

    // ------------------------------------------------------------------ state
    float W = 0, H = 0, sx = 1, sy = 1;
    eng::Vec2 last_touch;

    // Kit
    int bunch_next = 1;
    int bunch_out = 1;
    int kit_slide_pending = 0;
    int current_tool = 1;

    // Tool states: 0 in the kit, 1 out and in the finger, further values per tool.
    int injection_state = 0;
    int spray_state = 0;
    int dryer_state = 0;
    int germ_tool_state = 0;
    int pus_tool_state = 0;
    int pus_removed = 0;
    int cotton_state = 0;
    int ice_state = 0;
    int drug_spray_state = 0;
    int bandage_state = 0;
    int bandage_stuck = 0;
    int xray_state = 0;

    // Looping sounds: a due flag starts its sound at the next sound_effect_method.
    int cotton_sound_due = 0, ice_sound_due = 0, drug_spray_sound_due = 0, spray_sound_due = 0,
        shower_sound_due = 0, dryer_sound_due = 0;
    unsigned cotton_sound_id = 0, ice_sound_id = 0, drug_spray_sound_id = 0, spray_sound_id = 0,
             shower_sound_id = 0, dryer_sound_id = 0, towel_sound_id = 0, xray_sound_id = 0;

    // First view
    int shower_state = 2;
    int towel_state = 0;
    std::array<int, 20> drop_dried{};
    int dried_count = 0;
    bool board_built = false;

    // Germs, splinters, pus
    std::array<int, 6> germ_numbers{};
    int germ_kills = 0;
    int blue_germ_grab = 0;
    int blue_germ_index = 0;
    int blue_germ_selector = 100;  // BlueGemsAnimation: 100 all three, 0..2 one germ
    std::array<int, 3> blue_germ_state{};
    std::array<eng::Vec2, 3> blue_germ_grab_point{};
    int blue_germs_collected = 0;
    int pull_mode = 0;
    std::array<int, 3> splinter_state{};
    std::array<eng::Vec2, 3> splinter_grab_point{};
    int splinter_grab = 0;
    int splinter_index = 0;
    float grab_height = 0;
    int splinters_removed = 0;
    eng::Vec2 xray_focus;

    // ------------------------------------------------------------------ nodes (owned by the graph)
    eng::Sprite* background = nullptr;
    eng::Layer* leg_layer = nullptr;

    // First view
    eng::Sprite* leg = nullptr;
    eng::Sprite* clay = nullptr;
    eng::Sprite* shower = nullptr;
    eng::Sprite* hand = nullptr;
    eng::Sprite* towel = nullptr;
    eng::Sprite* towel_mark = nullptr;
    eng::ParticleSystemQuad* shower_water = nullptr;
    std::array<eng::Sprite*, 20> drops{};
    eng::Sprite* zoom_button = nullptr;

    // Per-toe props, indexed by toe 1..5 (entry 0 unused)
    std::array<eng::Sprite*, 6> nails{};
    std::array<eng::Sprite*, 6> rings{};
    std::array<eng::Sprite*, 6> red_injuries{};
    std::array<eng::Sprite*, 6> injuries{};
    std::array<eng::Sprite*, 6> broken_nails{};
    std::array<eng::Sprite*, 6> dusts{};
    std::array<eng::Sprite*, 6> pus{};
    std::array<eng::Sprite*, 8> swellings{};       // leg layer; 1..5 by toe
    std::array<eng::Sprite*, 8> swelling_marks{};  // room layer: the ice's contact areas
    std::array<eng::Sprite*, 3> splinters{};
    std::array<eng::Sprite*, 3> splinter_skins{};
    std::array<eng::Sprite*, 3> blue_germs{};
    std::array<eng::Action*, 3> blue_germ_blink{};  // running blink of each blue germ (not owned)
    float blue_germ_base = 0.4f;                    // the toe's base scale factor of the blue germs
    std::array<eng::Sprite*, 4> germs{};
    std::array<eng::Sprite*, 4> germ_bursts{};
    std::array<eng::Sprite*, 2> blood_drops{};
    eng::Sprite* pain_mark = nullptr;
    eng::Sprite* dust_plate = nullptr;
    eng::Sprite* bandage_on_toe = nullptr;

    // Kit
    MenuPanel* kit_menu = nullptr;
    eng::MenuItemImage* kit_button = nullptr;
    MenuPanel* second_kit_menu = nullptr;
    eng::MenuItemImage* second_kit_button = nullptr;
    std::array<eng::MenuItemImage*, 12> tool_buttons{};  // by tool number 1..11 (8 unused)
    eng::Sprite* open_lid = nullptr;

    // Back button and hint
    eng::Menu* back_menu = nullptr;
    eng::MenuItemImage* back_item = nullptr;
    eng::Sprite* hint = nullptr;

    // Injection
    eng::Sprite* injection_body = nullptr;
    eng::Sprite* injection_medicine = nullptr;
    eng::Sprite* injection_plunger = nullptr;
    eng::Sprite* injection_guide = nullptr;
    eng::Sprite* injection_target = nullptr;
    eng::Sprite* injection_tip = nullptr;
    eng::Sprite* injection_push_mark = nullptr;

    // Water spray, dryer, cotton
    eng::Sprite* water_spray = nullptr;
    eng::Sprite* spray_mark = nullptr;
    eng::ParticleSystemQuad* spray_water = nullptr;
    eng::Sprite* wet_skin = nullptr;
    eng::Sprite* dryer = nullptr;
    eng::Sprite* dryer_mark = nullptr;
    eng::ParticleSystemQuad* dryer_air = nullptr;
    eng::Sprite* cotton = nullptr;
    eng::Sprite* cotton_stain = nullptr;

    // Germ remover
    eng::Sprite* germ_remover = nullptr;
    eng::Sprite* germ_remover_tip = nullptr;

    // Pus remover
    eng::Sprite* pus_remover = nullptr;
    eng::Sprite* pus_remover_grey = nullptr;
    eng::Sprite* pus_remover_tip = nullptr;
    eng::Sprite* pus_mark = nullptr;

    // Ice and drug spray
    eng::Sprite* ice = nullptr;
    eng::Sprite* drug_bottle = nullptr;
    eng::Sprite* drug_nozzle = nullptr;
    eng::Sprite* wound_mark = nullptr;
    eng::ParticleSystemQuad* drug_mist = nullptr;

    // Bandage
    eng::Sprite* bandage_mark = nullptr;

    // X-ray
    eng::Sprite* xray_frame = nullptr;
    eng::Sprite* xray_screen = nullptr;
    eng::Sprite* toe_xray = nullptr;
    eng::RenderTexture* xray_render = nullptr;

    // Cream (the second room's tools, built here parked)
    eng::Sprite* cream_tube = nullptr;
    eng::Sprite* cream = nullptr;
    eng::Sprite* cream_cotton = nullptr;

private:
    // Scene build (SceneBuild.cpp)
    void chooseInjuredToe();
    void buildBackgroundAndXray();
    void buildFirstView();
    void buildToeProps();
    void shuffleGermPictures();
    void buildBloodDrops();
    void buildKit();
    void buildDustPlate();
    void buildBackButton();
    void buildHint();
    eng::Sprite* addSprite(eng::Node* parent, const std::string& picture, int z, const eng::Vec2& place);
    eng::ParticleSystemQuad* addParticles(eng::Node* parent, const std::string& plist, int z);

    // Per-toe placement (ToePlacement.cpp)
    void placeChosenToe();

    // Kit helpers (Kit.cpp)
    void takeOutTool(int tag);
    void restoreToolButton(int number);
    void putSevenToolsToRest();
    void showBunch(int bunch);
    void putBunchAway(int bunch);

    // Tool life cycle helpers (TouchRouting.cpp)
    void book(int& flag, int notDone = 0, int done = 1);
    TouchPoints touchPoints(eng::Touch* touch) const;
    bool toeChosen() const;

    // First view branches (WashAndZoom.cpp)
    bool washTouchBegan(const TouchPoints& p);
    bool showerMoved(const TouchPoints& p);
    bool towelMoved(const TouchPoints& p);
    void washTouchEnded(const TouchPoints& p);

public:
    // Tool-group hooks, called by the kit and the touch routing. Each group's file defines its own.
    // Building: creates the group's sprites, parked.
    void buildInjection();
    void buildCleaningTools();
    void buildGermRemover();
    void buildPusRemover();
    void buildIceAndDrugSpray();
    void buildBandage();
    void buildXray();
    void buildCreamTools();

    // Taking out (after the kit's common part has set the state and the hint).
    void takeOutInjection();
    void takeOutWaterSpray();
    void takeOutDryer();
    void takeOutGermRemover();
    void takeOutPusRemover();
    void takeOutCotton();
    void takeOutIce();
    void takeOutDrugSpray();
    void takeOutBandage();
    void takeOutXray();

    // Parking the sprites of a tool that goes back to the kit.
    void parkInjection();
    void parkWaterSpray();
    void parkDryer();
    void parkGermRemover();
    void parkPusRemover();
    void parkCotton();
    void parkIce();
    void parkDrugSpray();
    void parkXray();
    void makeRoomForXrayViewer();
    void parkXrayViewer();

    // Touch branches.
    void injectionTouchBegan(const TouchPoints& p);
    void injectionPushMoved(const TouchPoints& p);
    void injectionDragMoved(const TouchPoints& p);
    void injectionFadeOut();
    void germTapsBegan(const TouchPoints& p);
    void germRemoverMoved(const TouchPoints& p);
    void germRemoverEnded(const TouchPoints& p);
    bool blueGermGrabBegan(const TouchPoints& p);
    void blueGermPullMoved(const TouchPoints& p);
    void blueGermReleased(const TouchPoints& p);
    void splinterGrabBegan(const TouchPoints& p);
    void splinterPullMoved(const TouchPoints& p);
    void splinterReleased(const TouchPoints& p);
    void pusRemoverMoved(const TouchPoints& p);
    void pusRemoverEnded(const TouchPoints& p);
    void waterSprayMoved(const TouchPoints& p);
    void waterSprayEnded(const TouchPoints& p);
    void dryerMoved(const TouchPoints& p);
    void dryerEnded(const TouchPoints& p);
    void cottonMoved(const TouchPoints& p);
    void cottonEnded(const TouchPoints& p);
    void iceMoved(const TouchPoints& p);
    void iceEnded(const TouchPoints& p);
    void drugSprayMoved(const TouchPoints& p);
    void drugSprayEnded(const TouchPoints& p);
    void bandageMoved(const TouchPoints& p);
    void bandageEnded(const TouchPoints& p);
    void xrayTakePictureBegan(const TouchPoints& p);
    void xrayEnded(const TouchPoints& p);

private:
    CompletionBoard _board;
};

/// Marks meet when their bounding boxes (in their parents' space) overlap or touch.
inline bool meet(const eng::Node* a, const eng::Node* b) {
    return a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

/// Parked: far outside the screen, where nodes cost next to nothing.
inline const eng::Vec2 kParkedTool{200000, 200000};
inline const eng::Vec2 kParkedProp{20000, 200000};
