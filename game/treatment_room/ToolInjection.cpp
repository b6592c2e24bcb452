// The injection: the syringe is dragged to the pulsing mark on the toe, snaps into place with an
// "ouch" when its tip meets the mark, and the plunger is pushed down with small right-and-down
// strokes until the medicine is in.
//
// States: 0 in the kit, 1 dragged, 10 placed, 2 being pushed, 3 injected.
#include "game/app/GameState.h"
#include "game/treatment_room/Playarea1.h"

using namespace eng;

namespace {
struct InjectionPlaces {
    // The body, medicine and plunger places are for the placed syringe. They fit the anchors set
    // at the snap, not the middle anchors used while dragging.
    Vec2 target, guide, body, medicine, plunger, pushMark;
    float finishHeight;  // the plunger's y at which the medicine is in
};

// By toe (select_finger / 10), in design units of the room.
constexpr InjectionPlaces kPlaces[5] = {
    {{374, 618}, {304, 739}, {323, 709}, {352, 656}, {232, 864}, {227, 868}, 800},
    {{292, 487}, {223, 606}, {241, 574}, {270, 521}, {150, 729}, {145, 733}, 665},
    {{290, 468}, {217, 596}, {233, 564}, {262, 512}, {142, 719}, {143, 716}, 655},
    {{396, 553}, {323, 677}, {341, 646}, {370, 592}, {252, 799}, {253, 800}, 740},
    {{343, 468}, {272, 589}, {290, 557}, {318, 502}, {200, 709}, {200, 709}, 650},
};

// A select_finger of 25 gives toe 2 and index 1; values outside toes 1 to 5 fall back to the first
// row.
const InjectionPlaces& placesFor(int selectFinger) {
    const int toe = selectFinger / 10;
    return kPlaces[(toe >= 1 && toe <= 5) ? toe - 1 : 0];
}

}  // namespace

// The four syringe pictures share one rotation so that they line up as a single tool. The tip and
// the push mark are invisible and serve only as boxes for the contact and touch tests.
void Playarea1::buildInjection() {
    const float S = meanScale();
    for (auto [sprite, picture] : {std::pair{&injection_body, "injection_part1.png"},
                                   std::pair{&injection_medicine, "injection_part2.png"},
                                   std::pair{&injection_plunger, "injection_part3.png"},
                                   std::pair{&injection_guide, "injection_gray_hint.png"}}) {
        *sprite = addSprite(this, picture, 10, kParkedTool);
        (*sprite)->setRotation(150);
    }
    injection_target = addSprite(this, "playarea_indicate.png", 10, kParkedTool);
    injection_target->setScale(S * 0.4f);
    injection_tip = addSprite(this, "playarea_indicate.png", 5, kParkedTool);
    // A small tip makes the snap need a close hit on the target.
    injection_tip->setScale(S * 0.1f);
    injection_tip->setVisible(false);
    injection_push_mark = addSprite(this, "playarea_indicate.png", 5, kParkedTool);
    injection_push_mark->setScale(S);
    injection_push_mark->setVisible(false);
}

// Prepares a fresh use by undoing what the last one may have left: the anchors changed at the
// snap, the hidden guide and target, and the opacity taken by injectionFadeOut.
void Playarea1::takeOutInjection() {
    injection_state = 1;
    const InjectionPlaces& places = placesFor(select_finger);
    const float S = meanScale();
    injection_target->setVisible(true);
    injection_target->setPosition(at(places.target.x, places.target.y));
    injection_guide->setVisible(true);
    injection_guide->setPosition(at(places.guide.x, places.guide.y));
    for (Sprite* part : {injection_body, injection_medicine, injection_plunger}) {
        part->stopAllActions();
        // The drag offsets assume middle anchors, which injectionDragMoved replaces for the
        // medicine and the plunger when it snaps.
        part->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    }
    for (Sprite* part :
         {injection_body, injection_medicine, injection_plunger, injection_guide, injection_target}) {
        part->setOpacity(0);
        part->runAction(FadeIn::create(0.01f));
    }
    injection_body->setPosition(at(221, 227));
    injection_medicine->setPosition(at(221, 227));
    injection_plunger->setPosition(at(183, 291));
    // The mark swells to 0.6 S and shrinks back to 0.4 S, one pulse a second, until its actions
    // are stopped.
    injection_target->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.5f, S * 0.6f), ScaleTo::create(0.5f, S * 0.4f))));
    injection_body->runAction(quickJelly());
    injection_medicine->runAction(quickJelly(false));
    injection_plunger->runAction(quickJelly(false));
}

void Playarea1::parkInjection() {
    // The push mark is only tested while the syringe is placed, so it may keep its place.
    for (Sprite* part : {injection_body, injection_medicine, injection_plunger, injection_guide,
                         injection_target, injection_tip}) {
        // The tip is parked too because a drag tests it before moving it: left on the toe, it
        // could snap the syringe at the first move of the next use.
        part->stopAllActions();
        part->setPosition(kParkedTool);
    }
}

// Only the opacity changes; the parts keep their places until parkInjection moves them.
void Playarea1::injectionFadeOut() {
    for (Sprite* part :
         {injection_body, injection_medicine, injection_plunger, injection_guide, injection_target}) {
        part->runAction(FadeOut::create(0.5f));
    }
}

void Playarea1::injectionTouchBegan(const TouchPoints& p) {
    // Only a placed syringe can be pushed; the push mark of an earlier use is not a target.
    if (injection_state != 10 && injection_state != 2) return;
    // A touch beside the mark leaves the state as it was, so a placed syringe stays at 10.
    if (injection_push_mark->getBoundingBox().containsPoint(p.touch)) injection_state = 2;
}

// The contact test uses the tip as the previous move left it, so the snap comes on the move after
// the tip reached the mark. Until then the parts are laid out around the finger.
void Playarea1::injectionDragMoved(const TouchPoints& p) {
    move_back_button_away();
    pull_mode = 0;
    if (meet(injection_tip, injection_target)) {
        // Snap onto the toe.
        tool_buttons[1]->setEnabled(false);
        AudioEngine::getInstance().playEffect("ouch_sound.mp3");
        injection_target->setVisible(false);
        injection_guide->setVisible(false);
        injection_medicine->setPosition(p.touch);
        // The medicine shrinks about its anchor as it is pushed in, so this point stays still on
        // the toe while the rest draws towards it.
        injection_medicine->setAnchorPoint({0.5f, 0.78f});
        injection_plunger->setAnchorPoint({0.5f, 0});
        const InjectionPlaces& places = placesFor(select_finger);
        injection_body->setPosition(at(places.body.x, places.body.y));
        injection_medicine->setPosition(at(places.medicine.x, places.medicine.y));
        injection_plunger->setPosition(at(places.plunger.x, places.plunger.y));
        // From here on injectionTouchBegan has a mark to hit and can turn state 10 into 2.
        injection_push_mark->setPosition(at(places.pushMark.x, places.pushMark.y));
        injection_state = 10;
        return;
    }
    injection_target->setVisible(true);
    injection_body->setPosition(p.touch);
    injection_medicine->setPosition(p.touch);
    // The plunger sits up and to the left of the medicine and the tip down and to the right,
    // following the slant of the syringe.
    injection_plunger->setPosition(p.touch.x - sx * 33, injection_medicine->getPositionY() + sy * 60);
    injection_tip->setPosition(injection_medicine->getPositionX() + sx * 50,
                               injection_medicine->getPositionY() - sy * 90);
}

void Playarea1::injectionPushMoved(const TouchPoints& p) {
    move_back_button_away();
    pull_mode = 0;
    const bool onPlunger = injection_plunger->getBoundingBox().containsPoint(p.touch);
    // Y grows upwards, so a move from (100, 500) to (104, 495) counts, while a purely vertical or
    // sideways one does not.
    const bool rightAndDown = p.touch.x > p.previous.x && p.previous.y > p.touch.y;
    if (!onPlunger || !rightAndDown) return;
    // The height is checked before the step. With sy at 1, toe 1 starts at 864 and needs 13 steps
    // of 5 to reach 799, below 800; the next stroke then finishes the injection.
    if (injection_plunger->getPositionY() <= sy * placesFor(select_finger).finishHeight) {
        injection_state = 3;
        scheduleOnce(&Playarea1::hide_object, 1.0f);
        return;
    }
    injection_plunger->setPosition(injection_plunger->getPosition() + Vec2(3, -5));
    // Each step also takes 0.06 off the medicine's height, so 13 steps remove 0.78.
    injection_medicine->setScaleY(injection_medicine->getScaleY() - 0.06f);
}
