/*
 * Builds a screen of ten colour buttons over a backdrop and carries a tap through to closing. The
 * init method works out the screen scale first, because bandAidCreate sizes and places its buttons
 * from sx and sy. A colour tap stores its number and then takes the same path as the close button,
 * which waits half a second before HideLayer raises the flag. The layer is only made invisible
 * there, not removed from its parent.
 */
#include "game/treatment_room/BandagePicker.h"

#include <cstdio>

#include "game/app/GameState.h"
#include "game/bridge/demoClass.h"

using namespace eng;

namespace {
// Colour n carries tag 5000 + n, so taking this base off a tapped button's tag gives the colour:
// 5007 is colour 7.
constexpr int kColourTag = 5000;
constexpr float kColumns[5] = {130, 255, 380, 505, 630};
constexpr float kRows[2] = {640, 400};
}  // namespace

bool bandage_class::init() {
    if (!initScreen(game::kBandagePickerSetup)) return false;
    const Size win = Director::getInstance()->getWinSize();
    W = win.width;
    H = win.height;
    sx = W / 768.f;
    sy = H / 1024.f;
    const float S = (sx + sy) * 0.5f;

    // The backdrop's menu takes every touch that would reach the room below.
    backdrop_item =
        MenuItemImage::create("playarea_injury_complete_bg.png", "playarea_injury_complete_bg.png",
                              [this](Ref* sender) { mainbgAction(sender); });
    backdrop_menu = Menu::create(backdrop_item, nullptr);
    addChild(backdrop_menu);
    plate_item = MenuItemImage::create("playarea_bandaid_plate.png", "playarea_bandaid_plate.png",
                                       [this](Ref* sender) { bandaidPlateAction(sender); });
    plate_item->setScale(S);
    plate_menu = Menu::create(plate_item, nullptr);
    addChild(plate_menu);

    bandAidCreate();
    demoClass::ZelPromotion_ShowHomeScreenPopup(false);
    return true;
}

void bandage_class::bandAidCreate() {
    const float S = (sx + sy) * 0.5f;
    for (int colour = 1; colour <= 10; ++colour) {
        char picture[32];
        std::snprintf(picture, sizeof picture, "bandaid_thumb_%d.png", colour);
        MenuItemImage* item =
            MenuItemImage::create(picture, picture, [this](Ref* sender) { bandAidColorAction(sender); });
        // Starts at zero size so that the last loop of this method can grow it to (sx, sy) in 0.2
        // s.
        item->setScale(0);
        item->setTag(kColourTag + colour);
        Menu* menu = Menu::create(item, nullptr);
        addChild(menu);
        colour_items[size_t(colour - 1)] = item;
        colour_menus[size_t(colour - 1)] = menu;
    }

    close_item = MenuItemImage::create("playarea_bandaid_close.png", "playarea_bandaid_close.png",
                                       [this](Ref* sender) { bandAidCloseAction(sender); });
    close_item->setScale(S);
    close_menu = Menu::create(close_item, nullptr);
    close_menu->setPosition(650 * sx, 734 * sy);
    addChild(close_menu);
    close_item->runAction(Sequence::create(DelayTime::create(0.5f), RotateTo::create(0.2f, 10),
                                           RotateTo::create(0.2f, -10), RotateTo::create(0.2f, 0)));

    for (int i = 0; i < 10; ++i) {
        colour_items[size_t(i)]->runAction(ScaleTo::create(0.2f, sx, sy));
        // Filled row by row: colour 7 has i = 6, so column 6 % 5 = 1 and row 6 / 5 = 1 put it at
        // (255, 400) in design units.
        colour_menus[size_t(i)]->setPosition(kColumns[i % 5] * sx, kRows[i / 5] * sy);
    }
}

void bandage_class::bandAidColorAction(Ref* sender) {
    AudioEngine::getInstance().playEffect("button_pressed.mp3");
    Bandaid_Color_Tag = static_cast<Node*>(sender)->getTag() - kColourTag;
    bandAidCloseAction(sender);
}

void bandage_class::bandAidCloseAction(Ref*) {
    AudioEngine::getInstance().playEffect("button_pressed.mp3");
    scheduleOnce(&bandage_class::HideLayer, 0.5f);
}

void bandage_class::HideLayer(float) {
    // Set on both ways out, so the flag alone says only that the picker is done; after a plain
    // close Bandaid_Color_Tag still holds its earlier value.
    bandaidSelectionCheck = true;
    setVisible(false);
}
