// The second play area: the same patient and toe as the treatment room, already zoomed onto the
// toe, with two tools at the bottom (cream and cast), the cast designer that paints or cuts the cast,
// the finish with its balloon game, and the ways out (back to patient selection, paint into the
// studio).
//
// One layer object holds every node of the room as a field, built once in init and moved in and out
// of view afterwards: unused nodes are parked far outside the screen. The source files split the
// room by concern:
//   Playarea2.cpp           scene(), create(), the initialisation order
//   SceneBuild.cpp          every node of the room and the per-toe placement tables; the zoom
//   TouchRouting.cpp        the three touch handlers, in their fixed order
//   ToolButtons.cpp         Item_selecton, display_hint, hide_object, get_beck_button
//   CreamTools.cpp          the cream tube, its tap and the cotton
//   CastTool.cpp            the cast thumbnail carried onto the broken nail
//   FinishAndBalloons.cpp   the celebration after the cast is cut off, and the balloon game
//   Exits.cpp               the back button, the paint button (the room's picture for the studio), Go_Home
//   Board.cpp               the completion board's operations (the board itself is game/cast's)
// The cast designer's operations are members of this class too; they live in game/cast/.
#pragma once

#include <array>
#include <vector>

#include "engine/Engine.h"
#include "game/app/ScreenLayer.h"
#include "game/cast/CompletionBoard.h"

class MaskNode;
class MenuPanel;

class Playarea2 : public game::Screen<Playarea2> {
public:
    bool init() override;
    const char* className() const override { return "Playarea2"; }
    ~Playarea2() override;

    // Positions are written in design units of the 768 x 1024 frame.
    eng::Vec2 at(float x, float y) const { return {x * sx, y * sy}; }
    float meanScale() const { return (sx + sy) * 0.5f; }
    /// Far outside the screen, where nodes cost next to nothing.
    static constexpr eng::Vec2 kParked{20000, 20000};

    // ---- Touch routing (TouchRouting.cpp); public so tests can drive them
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // ---- Tool buttons (ToolButtons.cpp)
    void Item_selecton(eng::Ref* sender);
    void display_hint();
    void hide_object(float dt);
    void get_beck_button(float dt);

    // ---- Completion board (Board.cpp)
    void create_complete_board();
    void open_complete_board();
    void close_complete_board();
    void particle_method(float dt);
    CompletionBoard& board() { return _board; }

    // ---- Cast designer (game/cast/)
    void Create_Plaster_View_Init();
    void Create_Plaster_Veiw();
    void Show_Menu();
    void Hide_Menu();
    void PencilThumbAction(eng::Ref* sender);
    void EraserAction(eng::Ref* sender);
    void ScissorAction(eng::Ref* sender);
    void RightAction(eng::Ref* sender);
    /// Cuts the texture sprite to the mask sprite's shape and gives the result to the toe cast.
    void maskedSpriteWithSprite(eng::Sprite* textureSprite, eng::Sprite* maskSprite, float xShift,
                                float yShift);

    // ---- Finish and balloon game (FinishAndBalloons.cpp)
    /// The celebration once the cut-off cast is confirmed.
    void finish_after_cut();
    void zoom_out_method(float dt);
    void fly_bbl(float dt);

    // ---- Ways out (Exits.cpp)
    void method_one(eng::Ref* sender);
    void method_paint_menu(eng::Ref* sender);
    void Go_Home(float dt);
    /// The room's picture for the studio, in the writable directory.
    static constexpr const char* kRoomPictureFile = "Image_Save1.png";

    void move_back_button_away();
    void put_back_button_back();

    // ------------------------------------------------------------------ state
    float W = 0, H = 0, sx = 1, sy = 1;
    eng::Vec2 last_touch;  // in the room layer's coordinates

    // Cream and cast tools
    int tube_state = 0;       // 0 idle, 1 carried, 2 on the toe, 3 going back
    int cotton_state = 0;     // 0 idle, 1 carried, 2 applied
    int cast_tool_state = 0;  // 0 idle, 1 thumbnail carried
    int hint_number = 1;

    // Balloon game
    int asked_colour = 0;                    // 0 no game, 1..4
    std::array<int, 5> balloons_launched{};  // by colour 1..4
    int balloon_lane = 0, balloon_colour = 0;
    std::array<std::vector<eng::Sprite*>, 5> balloons;  // by colour 1..4, flying, in tag order (not owned)
    eng::Label* prompt = nullptr;
    eng::Sprite* prompt_banner = nullptr;   // behind the prompt
    eng::Sprite* prompt_balloon = nullptr;  // the asked balloon's picture beside the words
    bool leaving = false;                   // a way out has been taken: the room does not leave twice

    // Cast designer
    bool designer_open = false;
    bool cast_cut_off = false;
    bool pencil_mode = false;
    bool knife_mode = false;
    bool blank_cast = false;
    int knife_sound_pending = 0;
    unsigned knife_sound_id = 0;
    int bottle_tag_counter = 1000;

    // ------------------------------------------------------------------ nodes (owned by the graph)
    eng::Sprite* background = nullptr;  // also the designer buttons' lock
    eng::Layer* leg_layer = nullptr;

    // On the leg layer; per-toe arrays indexed by toe 1..5 (entry 0 unused)
    eng::Sprite* leg = nullptr;
    std::array<eng::Sprite*, 6> nails{};
    std::array<eng::Sprite*, 6> wounds{};
    std::array<eng::Sprite*, 6> broken_nails{};
    std::array<eng::Sprite*, 6> rings{};
    eng::Sprite* probe = nullptr;  // the cream tube's invisible tip

    // On the room layer
    MenuPanel* tool_menu = nullptr;
    eng::MenuItemImage* cream_button = nullptr;
    eng::MenuItemImage* cast_button = nullptr;
    eng::Sprite* hint = nullptr;
    eng::Menu* paint_menu = nullptr;
    eng::MenuItemImage* paint_button = nullptr;
    eng::Sprite* cream_tube = nullptr;
    eng::Sprite* cream = nullptr;
    eng::Sprite* cream_cotton = nullptr;
    eng::Sprite* hand = nullptr;
    eng::ParticleSystemQuad* sparkle = nullptr;  // follows the finger while painting
    eng::ParticleSystemQuad* star_burst = nullptr;
    eng::Menu* back_menu = nullptr;
    eng::MenuItemImage* back_button = nullptr;

    // Cast designer: built once
    eng::Sprite* brush = nullptr;
    eng::Sprite* plaster_board = nullptr;
    std::array<MenuPanel*, 10> bottle_menus{};
    std::array<eng::MenuItemImage*, 10> bottles{};
    MenuPanel* eraser_menu = nullptr;
    eng::MenuItemImage* eraser_button = nullptr;
    MenuPanel* scissor_menu = nullptr;
    eng::MenuItemImage* scissor_button = nullptr;
    MenuPanel* confirm_menu = nullptr;
    eng::MenuItemImage* confirm_button = nullptr;
    eng::Sprite* knife = nullptr;
    eng::RefPtr<eng::Animation> knife_animation;
    eng::RefPtr<eng::Action> knife_repeat;
    eng::Sprite* toe_cast = nullptr;        // on the leg layer; receives the baked design
    eng::Sprite* cast_thumbnail = nullptr;  // on the leg layer

    // Cast designer: rebuilt at every opening (the mask node is Crop_Bg_Belt)
    eng::Sprite* designer_cast = nullptr;
    eng::Sprite* covering_board = nullptr;
    eng::Sprite* mask_cast = nullptr;
    eng::RenderTexture* drawing_layer = nullptr;

    // ---- Designer helpers (game/cast/)
    /// The opening tap: the brush goes to the touch point; the designer opens when all five
    /// conditions hold. `legPoint` is the touch in the leg layer's coordinates.
    void designerTouchBegan(const eng::Vec2& touchPoint, const eng::Vec2& legPoint);
    /// One touch move of a pencil stroke (stamps from the previous to the current location).
    void pencilStroke(eng::Touch* touch, const eng::Vec2& touchPoint);
    /// One touch move with the knife (the test uses the knife's previous place).
    void knifeMoved();
    /// Draws one pencil segment from `previous` to `current` (window points) into the drawing layer.
    void stampSegment(const eng::Vec2& current, const eng::Vec2& previous);
    /// The two-second lock every designer button shares: true when the press must be ignored.
    bool designerButtonLocked();
    void pulseDesignerButton(eng::Node* item);

private:
    // Scene build (SceneBuild.cpp)
    eng::Sprite* addSprite(eng::Node* parent, const std::string& picture, int z, const eng::Vec2& place);
    void buildFoot();
    void buildToolButtons();
    void buildRoomPictures();
    void placeTreatedToe();
    void zoomOntoToe();
    void buildBackButton();
    /// The room and the leg drawn as one still picture (on), or as they are (off: while the designer's
    /// board covers them, so the picture's screen of memory is not held under it).
    void keepRoomAsOnePicture(bool on);

    // Tool branches (CreamTools.cpp, CastTool.cpp)
    bool creamTouchBegan(const eng::Vec2& touchPoint);
    void tubeMoved(const eng::Vec2& touchPoint, const eng::Vec2& legPoint);
    void cottonMoved(const eng::Vec2& touchPoint);
    void tubeDropped();
    void castThumbnailMoved(const eng::Vec2& legPoint);
    void castThumbnailDropped();
    eng::Sequence* tubeWobble() const;
    /// The tool buttons' squash and stretch; the cast button's after the cast is on ends on (sx, sy).
    eng::Sequence* buttonWobble(bool toMean) const;
    /// Gives a tool button its tool's picture again and wobbles it.
    void offerButtonAgain(eng::MenuItemImage* button, bool wobbleToMean);

    // Finish and balloons (FinishAndBalloons.cpp)
    bool handTouchBegan(const eng::Vec2& touchPoint);
    void balloonTouchBegan(const eng::Vec2& touchPoint);
    void fitPrompt(const eng::Vec2& centre, float width);

    void removePerOpeningPictures();

    CompletionBoard _board;
};
