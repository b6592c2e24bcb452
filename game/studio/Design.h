// The design studio: the second room's picture ("Image_Save1.png" in the writable directory) under a
// drawing surface that the child paints on with stamped brush strokes, and stickers to drag, mirror
// and pinch. A category menu at the bottom switches between the colour strip (two layers lying on
// top of each other), the brush strip and two sticker strips, and clears the picture; the home button
// returns to the main screen. Beside it, our own two buttons: undo takes back the last stroke,
// sticker or clear, step after step; save keeps the picture as the child sees it (the room picture,
// the painting and the stickers, no button or panel) where the host keeps pictures.
//
// Every strip and button fires on release and never swallows, so each touch also reaches the
// studio's own handlers (all touches at once), which paint, place and move stickers.
//
// One concern per file: Design.cpp the scene, panels and touch routing; DesignPainting.cpp the colour
// and brush buttons and the strokes; DesignStickers.cpp the sticker buttons, drag, mirror and pinch;
// DesignSaving.cpp what the save button keeps and shows; DesignUndo.cpp the steps the undo button
// takes back (UndoHistory.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "game/app/ScreenLayer.h"
#include "game/studio/DesignPalette.h"
#include "game/studio/UndoHistory.h"

namespace eng {
class Image;
class MenuItem;
class RenderTexture;
class Sprite;
}  // namespace eng
class ZelImage;
class ZelScroll;
class ZelScrollingMenu;

class Design : public game::Screen<Design> {
public:
    const char* className() const override { return "Design"; }
    bool init() override;
    ~Design() override;

    /// The room picture's file, in the writable directory.
    static constexpr const char* kRoomPictureFile = "Image_Save1.png";
    /// Stickers are the studio's children tagged kFirstStickerTag + the count when placed.
    static constexpr int kFirstStickerTag = 999999;
    /// Every button of the studio plays this first.
    static constexpr const char* kButtonSound = "Button.m4a";
    /// A kept picture's shutter, its folder's and its name's title, and the card when it failed.
    static constexpr const char* kShutterSound = "camera_shutter.mp3";
    static constexpr const char* kPictureTitle = "Korvalin";
    static constexpr const char* kNotSavedPicture = "studio_not_saved.png";

    // Category menu (tags 101..105) and the strips' buttons; all fire on release.
    void Scrolling_Menu_Touch(eng::Ref* sender);
    void Paint1_Menu_Touch(eng::Ref* sender);
    void Brush_Menu_Touch(eng::Ref* sender);
    void Buttons_Menu_Touch(eng::Ref* sender);
    void Stickers_Menu_Touch(eng::Ref* sender);
    /// Hides every strip, stops its dragging and sends it back to its start.
    void Hide_All_Panel();
    /// One step of the multicolour pencil's hue cycle; the brush takes the new colour.
    void Change_Color_Scheduler();
    /// Keeps the picture as the child sees it where the host keeps pictures: a flash and the
    /// shutter when it worked, one log line and a gentle card when it did not. Nothing is lost
    /// either way and the studio goes on. True when kept.
    bool savePicture();
    /// The picture as the child sees it (room picture, painting, stickers), as PNG bytes.
    std::vector<uint8_t> pictureAsPng();
    /// Takes back the newest step: a stroke, a sticker placed or moved, or a clear (the paint and the
    /// stickers come back). Nothing when there is none.
    void undoLastStep();

    // For tests and the runner's dump.
    eng::RenderTexture* getDrawingSurface() const { return _drawingSurface; }
    eng::Sprite* getRoomPicture() const { return _roomPicture; }
    eng::Sprite* getBrushTemplate() const { return _brushTemplate; }
    ZelImage* getHomeButton() const { return _homeButton; }
    ZelImage* getSaveButton() const { return _saveButton; }
    ZelImage* getUndoButton() const { return _undoButton; }
    const studio::UndoHistory& getUndoHistory() const { return _undo; }
    ZelScrollingMenu* getCategoryMenu() const { return _categoryMenu; }
    ZelScroll* getColourStripLower() const { return _paint1Strip; }
    ZelScroll* getColourStripUpper() const { return _paint2Strip; }
    ZelScroll* getBrushStrip() const { return _brushStrip; }
    ZelScroll* getFirstStickerStrip() const { return _buttonsStrip; }
    ZelScroll* getSecondStickerStrip() const { return _stickersStrip; }
    eng::Color3B getCurrentColour() const;
    bool isMulticolour() const { return _multicolour == 1; }
    const studio::HueCycle& getHueCycle() const { return _hue; }
    int getSelectedStickerTag() const { return _selectedStickerTag; }
    int getStickerCount() const { return _stickerCount; }
    int getTouchMode() const { return _touchMode; }
    /// The sticker placed as the n-th (from 0), or null.
    eng::Sprite* getSticker(int n) const;

protected:
    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

private:
    /// A picture name with its number filled in ("Main_Brush_%d.png", 3).
    static std::string numbered(const char* pattern, int n);

    // Scene and panels (Design.cpp)
    void buildRoomPicture();
    void buildPanels();
    ZelScroll* addStrip(const std::vector<eng::MenuItem*>& items, float gap);
    /// A strip button whose normal and selected pictures are the same file, scaled (sx, sy).
    eng::MenuItem* stripButton(const std::string& file, int tag, void (Design::*callback)(eng::Ref*));
    void showStrip(ZelScroll* strip);
    void clearPicture();
    bool touchesHomeButton(const eng::Vec2& p);
    /// One of our own buttons (undo, save) in the top row at x.
    ZelImage* keepingButton(const char* file, float x);
    /// Our own buttons take the whole touch that starts on them: it paints nothing.
    bool touchesKeepingButton(const eng::Vec2& p);

    // Saving (DesignSaving.cpp)
    void showSaved();
    void showNotSaved();

    // Undo (DesignUndo.cpp)
    /// The drawing surface's pixels, bottom row first (caller releases).
    eng::Image* readSurface();
    /// Before a segment's stamps land: the stroke's first reads the surface back; each marks the
    /// tiles its stamps will touch.
    void recordStrokeArea(const eng::Vec2& current, const eng::Vec2& previous);
    /// The stroke under way, if it drew, becomes a step.
    void finishStroke();
    /// Before a clear: the paint and the stickers on screen.
    void recordClear();
    void recordStickerPlaced(int tag);
    /// A touch began on a sticker: where it is now; a step if the touch moves it.
    void recordStickerGrab();
    void finishStickerMove();
    void restoreTiles(const std::vector<studio::SavedTile>& tiles);
    /// Where a new sticker flies to.
    eng::Vec2 stickerLanding() const;

    // Painting (DesignPainting.cpp)
    void initPainting();
    void armBrush(const eng::Vec2& p);
    /// Stamps the brush one unit apart from `previous` to `current`, all into the surface at once.
    void drawStrokeSegment(const eng::Vec2& current, const eng::Vec2& previous);

    // Stickers (DesignStickers.cpp)
    void placeSticker(const std::string& file);
    void selectStickerAt(const eng::Vec2& p);
    void moveSelectedSticker(const std::vector<eng::Touch*>& touches);
    void pinchSticker(eng::Sprite* sticker, const eng::Touch* first, const eng::Touch* second);
    void parkStickers();

    float _width = 0, _height = 0;  // the window in design points
    float _sx = 1, _sy = 1;         // scale factors against 768 × 1024

    eng::Sprite* _roomPicture = nullptr;
    eng::RenderTexture* _drawingSurface = nullptr;
    eng::Sprite* _brushTemplate = nullptr;
    eng::RefPtr<eng::Sprite> _stamp;  // copies the template for each stamp; never in the scene
    ZelImage* _homeButton = nullptr;
    ZelImage* _saveButton = nullptr;
    ZelImage* _undoButton = nullptr;
    bool _buttonTouch = false;  // the touch under way began on one of our own buttons
    eng::Sprite* _categoryPanel = nullptr;
    eng::Sprite* _stripPanel = nullptr;
    ZelScrollingMenu* _categoryMenu = nullptr;

    ZelScroll* _paint1Strip = nullptr;  // colour strip, lower layer: tinted pencils
    ZelScroll* _paint2Strip = nullptr;  // colour strip, upper layer: the colour buttons
    ZelScroll* _brushStrip = nullptr;
    ZelScroll* _buttonsStrip = nullptr;   // first sticker strip
    ZelScroll* _stickersStrip = nullptr;  // second sticker strip
    std::vector<eng::MenuItem*> _paint1Items, _paint2Items, _brushItems, _buttonsItems, _stickersItems;

    // Painting state
    int _currentRed = 0, _currentGreen = 0, _currentBlue = 0;  // the last solid colour chosen
    int _multicolour = 0;
    studio::HueCycle _hue;

    // Sticker and touch state
    int _selectedStickerTag = 0;
    int _stickerCount = 0;
    int _touchMode = 1;  // 1 one finger, 2 two fingers
    eng::Vec2 _lastTouchPoint;

    // Undo
    studio::UndoHistory _undo;
    std::vector<uint8_t>
        _strokeBefore;               // the surface as the stroke under way found it; empty between strokes
    std::vector<bool> _strokeTiles;  // the tiles the stroke under way has touched
    std::optional<studio::StickerPose> _grabbedPose;
    bool _stickerMoved = false;
    /// Parked nodes lie at coordinates of 10000 and more.
    static constexpr float kParkedAt = 10000.f;
};
