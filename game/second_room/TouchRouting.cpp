// The room's one touch listener: the handlers look at the room's state in a fixed order, and several
// branches may act on the same touch. The tool buttons and the designer's buttons fire at touch-down
// (touch-began menus), so the touch that pressed a button goes on to drag its tool here.
#include "game/second_room/Playarea2.h"

using namespace eng;

bool Playarea2::onTouchBegan(Touch* touch, Event*) {
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    const Vec2 legPoint = leg_layer->convertToNodeSpace(touch->getLocation());
    last_touch = point;

    creamTouchBegan(point);
    if (asked_colour != 0) balloonTouchBegan(point);
    handTouchBegan(point);
    designerTouchBegan(point, legPoint);
    return true;  // the room takes every touch
}

void Playarea2::onTouchMoved(Touch* touch, Event*) {
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    const Vec2 legPoint = leg_layer->convertToNodeSpace(touch->getLocation());
    last_touch = point;

    if (tube_state == 1) {
        tubeMoved(point, legPoint);
    } else if (cotton_state == 1) {
        cottonMoved(point);
    }
    if (cast_tool_state == 1) castThumbnailMoved(legPoint);
    if (!pencil_mode) {
        if (knife_mode) knifeMoved();
    } else {
        pencilStroke(touch, point);
    }
    if (knife_mode) knife->setPosition(point);
}

void Playarea2::onTouchEnded(Touch* touch, Event*) {
    last_touch = convertToNodeSpace(touch->getLocation());

    put_back_button_back();
    knife_mode = false;
    if (tube_state == 1) {
        tubeDropped();
    } else if (cotton_state == 2) {
        // Every later touch end while the cotton stays applied comes here again; the cream is
        // booked only once (hide_object).
        cast_button->setEnabled(true);
        scheduleOnce(&Playarea2::hide_object, 0.2f);
    } else if (cast_tool_state == 1) {
        castThumbnailDropped();
    }
    sparkle->setPosition(kParked);
    knife->setPosition(10000, 10000);
    AudioEngine::getInstance().stopEffect(knife_sound_id);
}
