// The cream: the tube is dragged until its nozzle (130 above and 10 right of the finger on the
// zoomed foot) meets the wound; a tap on the tube then squeezes the cream onto the toe and brings the
// cotton in from the right, which the child rubs onto the cream to heal the wound.
#include "game/second_room/Playarea2.h"
#include "game/second_room/ToeSpots.h"

using namespace eng;
using second_room::treatedToe;

bool Playarea2::creamTouchBegan(const Vec2& point) {
    const bool onTube = cream_tube->getBoundingBox().containsPoint(point);
    if (onTube && tube_state == 2) {
        const second_room::ToeSpots& spots = second_room::toeSpots(treatedToe());
        cream_cotton->runAction(Sequence::create(DelayTime::create(0.8f),
                                                 EaseBounceOut::create(MoveBy::create(1.0f, at(-500, 0)))));
        cream_tube->runAction(
            Sequence::create(MoveTo::create(0.5f, at(spots.tubeWayBack.x, spots.tubeWayBack.y)),
                             MoveTo::create(0.3f, at(134, 153)), RotateTo::create(0.2f, 0)));
        scheduleOnce(&Playarea2::hide_object, 0.8f);
        tube_state = 3;
        return true;
    }
    if (!onTube && cream_cotton->getBoundingBox().containsPoint(point)) {
        cotton_state = 1;
        return true;
    }
    return false;
}

void Playarea2::tubeMoved(const Vec2& point, const Vec2& legPoint) {
    move_back_button_away();
    const int t = treatedToe();
    if (probe->getBoundingBox().intersectsRect(wounds[size_t(t)]->getBoundingBox())) {
        const Vec2 onToe = second_room::toeSpots(t).tubeOnToe;
        probe->setPosition(kParked);
        cream_tube->setPosition(point);
        cream_tube->setRotation(60);
        cast_button->setEnabled(false);
        cream_tube->setPosition(at(onToe.x, onToe.y));
        tube_state = 2;
        return;
    }
    // The probe is tested where the previous move left it.
    probe->setPosition(legPoint + at(10, 130));
    cream_tube->setPosition(point);
}

void Playarea2::cottonMoved(const Vec2& point) {
    move_back_button_away();
    if (cream_cotton->getBoundingBox().intersectsRect(cream->getBoundingBox())) {
        const int t = treatedToe();
        const Vec2 onCream = second_room::toeSpots(t).cottonOnCream;
        cream_cotton->setPosition(at(onCream.x, onCream.y));
        wounds[size_t(t)]->setPosition(kParked);
        cotton_state = 2;
        return;
    }
    cream_cotton->setPosition(point);
}

void Playarea2::tubeDropped() {
    cream_tube->runAction(MoveTo::create(0.3f, at(134, 153)));
    scheduleOnce(&Playarea2::hide_object, 0.2f);
}
