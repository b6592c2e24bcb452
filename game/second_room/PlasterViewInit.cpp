// The cast designer's long-lived pictures, built once when the second room starts: the brush, the
// board, the ten colour bottles, the knife with its two-frame animation, the eraser, scissor and
// tick buttons, the toe cast and the cast thumbnail. All wait parked until the designer opens.
#include <cstdio>

#include "game/app/GameState.h"
#include "game/cast/CastPictures.h"
#include "game/second_room/Playarea2.h"
#include "game/ui/MenuPanel.h"

using namespace eng;

namespace {

const Vec2 kDesignerParked{10000, 10000};

MenuPanel* buttonMenu(Node* room, MenuItemImage* item, const Vec2& place) {
    MenuPanel* menu = MenuPanel::create(item, nullptr);
    menu->setPosition(place);
    room->addChild(menu, 2000);
    return menu;
}

}  // namespace

void Playarea2::Create_Plaster_View_Init() {
    const float S = meanScale();

    // The stamp of the pencil strokes; it sits behind the background and is never seen itself.
    brush = Sprite::create("VaccumeDot.png");
    brush->setPosition(100000, 100000);
    brush->setBlendFunc({blend::ZERO, blend::ONE_MINUS_SRC_ALPHA});
    brush->setColor({206, 4, 12});
    brush->setOpacity(255);
    brush->setScale(0.25f * S);
    addChild(brush, -1);

    plaster_board = addSprite(this, "BG_Plaster_Board.png", 1003, kDesignerParked);

    for (size_t i = 0; i < bottles.size(); ++i) {
        char picture[32];
        std::snprintf(picture, sizeof picture, "Color%d_Bottle.png", int(i) + 1);
        MenuItemImage* bottle =
            MenuItemImage::create(picture, picture, [this](Ref* sender) { PencilThumbAction(sender); });
        bottle->setScale(S);
        bottle->setTag(bottle_tag_counter++);
        bottles[i] = bottle;
        bottle_menus[i] = buttonMenu(this, bottle, kDesignerParked);
    }

    knife = addSprite(this, "Plaster_Knife1.png", 1015, kDesignerParked);
    knife_animation = Animation::create({"Plaster_Knife2.png", "Plaster_Knife1.png"}, 0.1f);
    knife_repeat = RepeatForever::create(Animate::create(knife_animation.get()));
    knife->runAction(knife_repeat.get());

    eraser_button = MenuItemImage::create("BTN_Plaster_Eraser.png", "BTN_Plaster_Eraser.png",
                                          [this](Ref* sender) { EraserAction(sender); });
    eraser_button->setScale(S);
    eraser_menu = buttonMenu(this, eraser_button, at(200, -110));

    scissor_button = MenuItemImage::create("BTN_Plaster_Secer.png", "BTN_Plaster_Secer.png",
                                           [this](Ref* sender) { ScissorAction(sender); });
    scissor_button->setTag(cast_designer::kScissorTag);
    scissor_button->setScale(S);
    scissor_menu = buttonMenu(this, scissor_button, at(568, -110));

    confirm_button = MenuItemImage::create("BTN_Plaster_Right.png", "BTN_Plaster_Right.png",
                                           [this](Ref* sender) { RightAction(sender); });
    confirm_button->setScale(S);
    confirm_menu = buttonMenu(this, confirm_button, Vec2(384, -110));

    const Vec2 castPlace = cast_designer::toeCastPlace(var_common);
    toe_cast =
        addSprite(leg_layer, cast_designer::castPicture(var_common), 100, at(castPlace.x, castPlace.y));
    toe_cast->setVisible(false);
    cast_thumbnail = addSprite(leg_layer, cast_designer::thumbnailPicture(select_finger), 100, kParked);
}
