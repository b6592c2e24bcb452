// The bandage: dragged onto the toe's wound, it sticks there and the colour picker opens over the
// room; bandage_ckeck_method applies the colour chosen once the picker closes.
#include <cstdio>

#include "game/app/GameState.h"
#include "game/treatment_room/BandagePicker.h"
#include "game/treatment_room/Playarea1.h"
#include "game/treatment_room/ToePlacement.h"

using namespace eng;

namespace {
// By toe (select_finger / 10); leg layer design units. Scale × mean scale.
struct BandagePlaces {
    // Where the bandage appears, and where it glides back to if let go before it reaches the
    // wound.
    Vec2 takeOut;
    float scale, rotation;
    // Equal to the toe's redInjury point in ToePlacement.cpp; keep the two in step.
    Vec2 stuck;
};
constexpr BandagePlaces kBandage[5] = {
    {{474, 386}, 1.0f, -40, {587, 585}}, {{386, 526}, 0.5f, -40, {398, 628}},
    {{280, 439}, 0.5f, -40, {281, 537}}, {{196, 350}, 0.45f, 50, {182, 477}},
    {{54, 258}, 0.45f, 50, {70, 382}},
};

// Integer division drops the last digit: 30 to 39 all give toe 3, index 2. Anything outside toes 1
// to 5 uses the first entry.
const BandagePlaces& bandagePlaces(int selectFinger) {
    const int toe = selectFinger / 10;
    return kBandage[(toe >= 1 && toe <= 5) ? toe - 1 : 0];
}

// The fixed text takes 19 characters and a 32-bit number at most 11, so the name fits the buffer
// with its terminator.
std::string bandagePicture() {
    char name[40];
    std::snprintf(name, sizeof name, "bandage_on_leg_%d.png", Bandaid_Color_Tag);
    return name;
}

}  // namespace

void Playarea1::buildBandage() {
    bandage_on_toe = addSprite(leg_layer, bandagePicture(), 10, kParkedProp);
    bandage_on_toe->setVisible(false);
    bandage_on_toe->setRotation(-40);
    bandage_mark = addSprite(this, "playarea_indicate.png", 10, kParkedTool);
    bandage_mark->setVisible(false);
}

// State 1 means out of the kit but not stuck; bandageMoved raises it to 2.
void Playarea1::takeOutBandage() {
    bandage_state = 1;
    const BandagePlaces& places = bandagePlaces(select_finger);
    const float scale = places.scale * meanScale();
    // A glide back still running from bandageEnded would otherwise pull the bandage away from its
    // new place.
    bandage_on_toe->stopAllActions();
    bandage_on_toe->setVisible(true);
    bandage_on_toe->setPosition(at(places.takeOut.x, places.takeOut.y));
    bandage_on_toe->setScale(scale);
    bandage_on_toe->setRotation(places.rotation);
    bandage_on_toe->runAction(Sequence::create(
        ScaleTo::create(0.1f, scale * 1.1f), ScaleTo::create(0.1f, scale),
        ScaleTo::create(0.1f, scale * 1.1f), ScaleTo::create(0.1f, scale), ScaleTo::create(0.1f, scale)));
}

void Playarea1::bandageMoved(const TouchPoints& p) {
    move_back_button_away();
    // The bandage lives in the leg layer and its mark in the room, so each takes the touch in its
    // own layer's coordinates.
    bandage_on_toe->setPosition(p.leg);
    bandage_mark->setPosition(p.touch);
    if (!meet(bandage_mark, wound_mark)) return;

    // It sticks.
    bandage_state = 2;
    bandage_stuck = 1;
    const BandagePlaces& places = bandagePlaces(select_finger);
    // Ends the take-out pulse, which would overwrite the scale set next.
    bandage_on_toe->stopAllActions();
    bandage_on_toe->setScale(places.scale * meanScale());
    bandage_on_toe->setRotation(places.rotation);
    bandage_on_toe->setPosition(at(places.stuck.x, places.stuck.y));
    // The mark leaves the finger for the stuck bandage, whose leg layer position must first be
    // converted.
    bandage_mark->setPosition(leg_layer->convertToWorldSpace(bandage_on_toe->getPosition()));
    // Polls for the colour, since the picker reports its choice only through a flag.
    schedule(&Playarea1::bandage_ckeck_method, 0.1f);
    if (bandage_class* picker = bandage_class::create()) {
        bend_phase1 = picker;
        addChild(picker, 1000);
    }
}

void Playarea1::bandageEnded(const TouchPoints&) {
    if (bandage_state == 1) {
        const BandagePlaces& places = bandagePlaces(select_finger);
        bandage_on_toe->runAction(MoveTo::create(0.3f, at(places.takeOut.x, places.takeOut.y)));
        scheduleOnce(&Playarea1::hide_object, 0.2f);
    } else if (bandage_state == 2) {
        scheduleOnce(&Playarea1::hide_object, 0.2f);  // booked now, before a colour is chosen
    }
}

void Playarea1::bandage_ckeck_method(float) {
    if (!bandaidSelectionCheck) return;
    // Clearing the flag makes each choice apply once, although the poll keeps running.
    bandaidSelectionCheck = false;
    bandage_on_toe->setVisible(true);
    bandage_on_toe->setTexture(bandagePicture());
    // The wobble is relative to the current scale and ends at the mean of both axes: 0.45 goes to
    // 0.55 and 0.35 twice, then back to 0.45. The two turns cancel out.
    const float x = bandage_on_toe->getScaleX(), y = bandage_on_toe->getScaleY();
    bandage_on_toe->runAction(Sequence::create(
        ScaleTo::create(0.1f, x + 0.1f, y + 0.1f), ScaleTo::create(0.1f, x - 0.1f, y - 0.1f),
        ScaleTo::create(0.1f, x + 0.1f, y + 0.1f), ScaleTo::create(0.1f, x - 0.1f, y - 0.1f),
        ScaleTo::create(0.1f, (x + y) * 0.5f), RotateBy::create(0.1f, 20), RotateBy::create(0.1f, -20)));
    AudioEngine::getInstance().playEffect("bandaid add.mp3");
}
