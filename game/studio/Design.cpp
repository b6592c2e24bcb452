/*
 * Builds the drawing screen layer by layer and routes its touches to the painting, sticker and
 * undo code. init stacks the room picture, the drawing surface and the panels, then leaves only
 * the two colour strips showing. Strip and category buttons report back through callbacks with
 * their tags, while touches also run through the three touch handlers. Touch-began settles whether
 * a touch belongs to undo or save, a sticker or the brush; _buttonTouch and _selectedStickerTag
 * carry that to the moves, and touch-ended resets them. The strips' menus are also published
 * through globals, which the destructor takes back.
 */
#include "game/studio/Design.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TintedCopy.h"
#include "engine/storage/FileUtils.h"
#include "game/app/GameState.h"
#include "game/app/ScreenTable.h"
#include "game/bridge/demoClass.h"
#include "game/ui/ZelImage.h"
#include "game/ui/ZelScroll.h"
#include "game/ui/ZelScrollingMenu.h"

using namespace eng;

namespace {
// The eraser, the multicolour pencil and 22 solid pencils, so studio::kPencilColours must hold at
// least 22 colours.
constexpr int kColourButtonCount = 24;
constexpr int kBrushCount = 12;
constexpr int kStickersPerStrip = 10;
constexpr int kCategoryCount = 5;
// The room picture sits a little high, so its bottom shows above the panels.
constexpr float kRoomPictureLift = 55.f;
constexpr int kHomeZOrder = 10;
// Our own buttons, undo and save, in the top left corner: clear of the home button and the panels,
// a little smaller than the home button so that they take little of the picture.
constexpr float kUndoButtonX = 64.f, kSaveButtonX = 176.f, kKeepingButtonTopGap = 64.f;
constexpr int kBrushTemplateZOrder = -1;

// These must match the tags buildPanels gives the category buttons, 100 + i for i from 1 to 5; the
// same i picks the button's picture, so the order here is also the order on screen.
enum CategoryTag {
    kColours = 101,
    kBrushes = 102,
    kFirstStickers = 103,
    kSecondStickers = 104,
    kClear = 105
};
}  // namespace

Design::~Design() {
    // The strip globals must not outlive the strips; a newer studio may already have taken them over.
    const std::pair<ZelScrollingMenu**, ZelScroll*> globals[] = {
        {&Brush_Button_Panel_Menu, _brushStrip},       {&Paint1_Button_Panel_Menu, _paint1Strip},
        {&Paint2_Button_Panel_Menu, _paint2Strip},     {&Buttons_Button_Panel_Menu, _buttonsStrip},
        {&Stickers_Button_Panel_Menu, _stickersStrip},
    };
    for (const auto& [global, strip] : globals) {
        // The strip is null when init gave up before the panels were built. Comparing with the
        // global leaves a newer studio's menu in place.
        if (strip && *global == strip->getStripMenu()) *global = nullptr;
    }
}

// The pattern must take exactly one int; a name longer than 63 characters is cut off.
std::string Design::numbered(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

bool Design::init() {
    if (!initScreen(game::kDesignSetup)) return false;

    const Size win = Director::getInstance()->getWinSize();
    _width = win.width;
    _height = win.height;
    // Set before anything is built, since the build steps below read the size and both factors. A
    // 1536 × 2048 window gives 2 for each.
    _sx = _width / 768.f;
    _sy = _height / 1024.f;
    initPainting();

    buildRoomPicture();

    // Added after the room picture so that the paint lies over it, and as large as the window so
    // that strokes can reach every part of it.
    _drawingSurface = RenderTexture::create(static_cast<int>(_width), static_cast<int>(_height));
    _drawingSurface->setPosition(_width / 2.f, _height / 2.f);
    addChild(_drawingSurface);

    _brushTemplate = Sprite::create("Main_Brush_1.png");
    _brushTemplate->setColor(Color3B::RED);
    _brushTemplate->setScale(_sx, _sy);
    _brushTemplate->setBlendFunc(studio::kPaintBlend);
    addChild(_brushTemplate, kBrushTemplateZOrder);

    buildPanels();
    _undoButton = keepingButton("studio_undo.png", kUndoButtonX);
    _saveButton = keepingButton("studio_save.png", kSaveButtonX);

    // The strips are built in one place on top of each other, so all are hidden first and then the
    // colour pair is shown, just as the colour category does it.
    Hide_All_Panel();
    showStrip(_paint1Strip);
    showStrip(_paint2Strip);

    demoClass::ZelPromotion_ShowHomeScreenPopup(false);
    return true;
}

// Leaves a usable _roomPicture in every case: a missing or unreadable file is logged and replaced
// by white paper, so the rest of the studio needs no check for it.
void Design::buildRoomPicture() {
    const std::string path = FileUtils::getInstance().getWritablePath() + kRoomPictureFile;
    // Read straight from the file rather than through the texture cache: the second room writes a
    // new picture under the same name on every visit.
    Image* image = new Image();
    bool loaded = false;
    if (!FileUtils::getInstance().isFileExist(path)) {
        log("STUDIO: no room picture at %s; the studio opens on an empty picture", path.c_str());
    } else if (!image->initWithImageFile(path)) {
        log("STUDIO: room picture %s cannot be read; the studio opens on an empty picture", path.c_str());
    } else {
        loaded = true;
    }
    if (!loaded) {
        // An empty picture: white paper of the window's size.
        const int w = static_cast<int>(_width), h = static_cast<int>(_height);
        // Four bytes for each pixel, all 255, make opaque white.
        image->initWithRawData(std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 255), w, h, true);
    }
    // Image and texture both come from new, so this method owns a reference to each. It gives up
    // the image's once the texture is built from it, and the texture's only after the sprite holds
    // it.
    auto* texture = new Texture2D();
    texture->initWithImage(image);
    image->release();
    _roomPicture = Sprite::createWithTexture(texture);
    texture->release();

    _roomPicture->setPosition(_width / 2.f, _height / 2.f + kRoomPictureLift);
    addChild(_roomPicture);
}

MenuItem* Design::stripButton(const std::string& file, int tag, void (Design::*callback)(Ref*)) {
    MenuItem::Callback onPress;
    // With no callback onPress stays empty and a press does nothing. The lambda keeps a bare
    // pointer to the studio, so the item must not fire after the studio is gone.
    if (callback) onPress = [this, callback](Ref* sender) { (this->*callback)(sender); };
    MenuItem* item = MenuItemImage::create(file, file, onPress);
    item->setScale(_sx, _sy);
    if (tag) item->setTag(tag);
    return item;
}

// The gap is cut, not rounded: on a window 800 wide the narrow gap of 10.4 becomes 10. Every strip
// gets the same position, so only strips meant to lie on each other may be shown together.
ZelScroll* Design::addStrip(const std::vector<MenuItem*>& items, float gap) {
    // Gaps between a strip's buttons are whole units.
    ZelScroll* strip = ZelScroll::create(items, static_cast<int>(gap), Vec2(100.f * _sx, 190.f * _sy),
                                         SlideDirectionHorizontal);
    addChild(strip);
    return strip;
}

void Design::buildPanels() {
    _categoryPanel = Sprite::create("Mainpanel.png");
    _categoryPanel->setPosition(384.f * _sx, 64.f * _sy);
    _categoryPanel->setScale(1.2f * _sx, 1.15f * _sy);
    addChild(_categoryPanel);

    _stripPanel = Sprite::create("panel_down.png");
    _stripPanel->setPosition(384.f * _sx, 189.f * _sy);
    _stripPanel->setScale(1.2f * _sx, 1.15f * _sy);
    addChild(_stripPanel);
    // Stretched across the screen and still: laid one to one once the studio is in.
    _categoryPanel->runAction(LayOneToOne::create());
    _stripPanel->runAction(LayOneToOne::create());

    _homeButton = ZelImage::imageAdd(this, "Home_More.png", _width - 70.f, _height - 70.f);
    _homeButton->applyScale((_sx + _sy) / 2.f);
    reorderChild(_homeButton, kHomeZOrder);

    // The colour strip's two layers: tinted pencils below, the buttons with the pencil overlay above.
    // Each pencil leaves its colour as the current one, so painting starts with the last.
    for (int i = 0; i < kColourButtonCount; ++i) {
        // Tag 2001 is the eraser, 2002 the multicolour pencil and 2003 to 2024 the solid pencils.
        // A pencil's colour is entry i - 2, so tag 2003 takes entry 0.
        const int tag = 2001 + i;
        const std::string lower = i == 0 ? "eraser.png" : i == 1 ? "multicolor.png" : "pencil-icon01.png";
        const std::string upper = i == 0 ? "eraser.png" : i == 1 ? "multicolor.png" : "pencil-icon02.png";
        // The lower item has neither tag nor callback; only its twin in the upper strip answers a
        // press. Both lists get one item per turn, so the pencils and their overlays stay lined
        // up.
        auto* pencil = static_cast<MenuItemSprite*>(stripButton(lower, 0, nullptr));
        if (i >= 2) {
            // Drawn untinted from a copy in the pencil's colour while the strip rests on the pixel grid.
            const Color3B& colour = studio::kPencilColours[i - 2];
            pencil->setNormalImage(TintedSprite::create(lower, colour));
            pencil->setSelectedImage(TintedSprite::create(lower, colour));
            _currentRed = colour.r, _currentGreen = colour.g, _currentBlue = colour.b;
        }
        _paint1Items.push_back(pencil);
        _paint2Items.push_back(stripButton(upper, tag, &Design::Paint1_Menu_Touch));
    }
    const float narrowGap = 10.f * _width / 768.f;
    _paint1Strip = addStrip(_paint1Items, narrowGap);
    _paint2Strip = addStrip(_paint2Items, narrowGap);

    std::vector<MenuItem*> categories;
    for (int i = 1; i <= kCategoryCount; ++i) {
        categories.push_back(
            stripButton(numbered("Mainpanel_%d_paint.png", i), 100 + i, &Design::Scrolling_Menu_Touch));
    }
    _categoryMenu = ZelScrollingMenu::createWithArray(categories);
    _categoryMenu->alignItemsHorizontallyWithPadding(35.f * _width / 768.f);
    _categoryMenu->setPosition(_width / 2.f, 65.f * _sy);
    addChild(_categoryMenu);

    for (int i = 1; i <= kBrushCount; ++i) {
        _brushItems.push_back(
            stripButton(numbered("Main_Brush_%d.png", i), 1000 + i, &Design::Brush_Menu_Touch));
    }
    _brushStrip = addStrip(_brushItems, 65.f * _width / 768.f);

    for (int i = 1; i <= kStickersPerStrip; ++i) {
        _buttonsItems.push_back(
            stripButton(numbered("Category1_Clip_Art_%d.png", i), 3000 + i, &Design::Buttons_Menu_Touch));
        _stickersItems.push_back(
            stripButton(numbered("Category2_Clip_Art_%d.png", i), 4000 + i, &Design::Stickers_Menu_Touch));
    }
    _buttonsStrip = addStrip(_buttonsItems, narrowGap);
    _stickersStrip = addStrip(_stickersItems, narrowGap);

    // Published last, because the menus exist only once their strips are built. The destructor's
    // table has to list the same five pairs.
    Paint1_Button_Panel_Menu = _paint1Strip->getStripMenu();
    Paint2_Button_Panel_Menu = _paint2Strip->getStripMenu();
    Brush_Button_Panel_Menu = _brushStrip->getStripMenu();
    Buttons_Button_Panel_Menu = _buttonsStrip->getStripMenu();
    Stickers_Button_Panel_Menu = _stickersStrip->getStripMenu();
}

// Undoes the hiding and the touch block of Hide_All_Panel, but not its return to the start: a
// strip reopens unscrolled.
void Design::showStrip(ZelScroll* strip) {
    strip->applyHidden(false);
    strip->touchOff(false);
}

void Design::Hide_All_Panel() {
    for (ZelScroll* strip : {_brushStrip, _paint1Strip, _paint2Strip, _buttonsStrip, _stickersStrip}) {
        strip->applyHidden(true);
        strip->touchOff(true);
        strip->resetPosition();
    }
}

// Each strip category hides everything before showing its own, so pressing the open category again
// just scrolls it back to the start. Clear leaves the open strip as it is.
void Design::Scrolling_Menu_Touch(Ref* sender) {
    AudioEngine::getInstance().playEffect(kButtonSound);
    switch (static_cast<MenuItem*>(sender)->getTag()) {
        case kColours:
            Hide_All_Panel();
            showStrip(_paint1Strip);
            showStrip(_paint2Strip);
            break;
        case kBrushes:
            Hide_All_Panel();
            showStrip(_brushStrip);
            break;
        case kFirstStickers:
            Hide_All_Panel();
            showStrip(_buttonsStrip);
            break;
        case kSecondStickers:
            Hide_All_Panel();
            showStrip(_stickersStrip);
            break;
        case kClear:
            clearPicture();
            break;
        default:
            break;
    }
}

void Design::clearPicture() {
    // Must come first: it records the paint and the stickers on screen, which the next two calls
    // wipe and park. Recorded later, undo would bring back an empty picture.
    recordClear();
    // Clears to fully transparent, so the room picture shows through again.
    _drawingSurface->clear(0, 0, 0, 0);
    parkStickers();
}

bool Design::touchesHomeButton(const Vec2& p) {
    if (!_homeButton->getBoundingBox().containsPoint(p)) return false;
    AudioEngine::getInstance().playEffect(kButtonSound);
    // Takes effect at the next frame; this touch still goes through the rest of touch-began.
    Director::getInstance()->replaceScene(game::makeScreen(game::ScreenId::MainScreen));
    return true;
}

ZelImage* Design::keepingButton(const char* file, float x) {
    // The gap is measured down from the top edge: on a window 1024 high the button sits at 960.
    // The mean of both factors as scale keeps its shape on screens of other proportions.
    ZelImage* button = ZelImage::imageAdd(this, file, x * _sx, _height - kKeepingButtonTopGap * _sy);
    button->applyScale((_sx + _sy) / 2.f);
    reorderChild(button, kHomeZOrder);
    return button;
}

// Acts at touch-down, not on release. True tells touch-began to stop there, before a sticker is
// picked or the brush armed.
bool Design::touchesKeepingButton(const Vec2& p) {
    if (_undoButton->getBoundingBox().containsPoint(p)) {
        AudioEngine::getInstance().playEffect(kButtonSound);
        undoLastStep();
        return true;
    }
    if (_saveButton->getBoundingBox().containsPoint(p)) {
        AudioEngine::getInstance().playEffect(kButtonSound);
        savePicture();
        return true;
    }
    return false;
}

void Design::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty()) return;
    const Vec2 p = convertTouchToNodeSpace(touches.front());
    _lastTouchPoint = p;
    touchesHomeButton(p);
    if (touchesKeepingButton(p)) {
        _buttonTouch = true;
        return;
    }
    selectStickerAt(p);
    // The pose has to be noted before the first move changes it, since undo returns the sticker to
    // it.
    if (_selectedStickerTag != 0) recordStickerGrab();
    // Only a call that brings exactly two touches switches to two-finger mode. The brush is armed
    // only when no sticker lies under the first touch.
    if (touches.size() == 2) {
        _touchMode = 2;
    } else if (_selectedStickerTag == 0) {
        armBrush(p);
    }
}

void Design::onTouchesMoved(const std::vector<Touch*>& touches, Event*) {
    // A touch that began on undo or save stays blocked until it ends, even when the finger slides
    // off the button, so it leaves no paint.
    if (touches.empty() || _buttonTouch) return;
    const Touch* first = touches.front();
    _lastTouchPoint = convertTouchToNodeSpace(first);
    if (_selectedStickerTag == 0) {
        // Only the first touch paints, while a selected sticker is given them all, as a pinch
        // needs two.
        drawStrokeSegment(first->getLocation(), first->getPreviousLocation());
    } else {
        moveSelectedSticker(touches);
    }
}

void Design::onTouchesEnded(const std::vector<Touch*>& touches, Event*) {
    if (!touches.empty()) _lastTouchPoint = convertTouchToNodeSpace(touches.front());
    // Both steps are closed before the selection is dropped, while it still names the sticker this
    // touch held. After that the next touch starts afresh: one finger, no sticker, no button.
    finishStroke();
    finishStickerMove();
    _selectedStickerTag = 0;
    _touchMode = 1;
    _buttonTouch = false;
}
