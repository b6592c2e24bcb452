// The bandage colour picker laid over the treatment room once the bandage sticks: a dimmed board
// with a plate of ten bandage colours and a close button. A colour tap records the colour and closes
// the picker; the close button closes it without a choice. The room learns of it through the globals
// Bandaid_Color_Tag and bandaidSelectionCheck. Its back key leaves for the main screen.
#pragma once

#include <array>

#include "engine/Engine.h"
#include "game/app/ScreenLayer.h"

class bandage_class : public game::Screen<bandage_class> {
public:
    bool init() override;
    const char* className() const override { return "bandage_class"; }

    void bandAidCreate();
    void bandAidColorAction(eng::Ref* sender);
    void bandAidCloseAction(eng::Ref* sender);
    void HideLayer(float dt);
    void mainbgAction(eng::Ref*) {}
    void bandaidPlateAction(eng::Ref*) {}

    eng::MenuItemImage* colourItem(int colour) const { return colour_items[size_t(colour - 1)]; }
    eng::MenuItemImage* closeItem() const { return close_item; }

    float W = 0, H = 0, sx = 1, sy = 1;
    eng::MenuItemImage* backdrop_item = nullptr;
    eng::Menu* backdrop_menu = nullptr;
    eng::MenuItemImage* plate_item = nullptr;
    eng::Menu* plate_menu = nullptr;
    std::array<eng::MenuItemImage*, 10> colour_items{};
    eng::MenuItemImage* close_item = nullptr;
    std::array<eng::Menu*, 10> colour_menus{};
    eng::Menu* close_menu = nullptr;
};
