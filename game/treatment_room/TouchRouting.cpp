// The room's one touch listener drives every tool: the handlers look at the room's state in a fixed
// order and hand the touch to the branch of the tool in use (each tool group's file has its own
// branches). When the finger lifts, the tool glides back, hide_object books its job if it is done,
// and get_beck_button returns it to the kit.
#include "game/app/GameState.h"
#include "game/treatment_room/Playarea1.h"

using namespace eng;

Playarea1::TouchPoints Playarea1::touchPoints(Touch* touch) const {
    TouchPoints p;
    p.touch = convertToNodeSpace(touch->getLocation());
    p.previous = convertToNodeSpace(touch->getPreviousLocation());
    p.leg = leg_layer->convertToNodeSpace(touch->getLocation());
    return p;
}

bool Playarea1::onTouchBegan(Touch* touch, Event*) {
    const TouchPoints p = touchPoints(touch);
    last_touch = p.touch;

    injectionTouchBegan(p);
    const bool zoomButtonHit = washTouchBegan(p);
    if (!zoomButtonHit && germ_tool_state == 2) germTapsBegan(p);

    if (xray_state == 2) {
        xrayTakePictureBegan(p);
    } else if (toeChosen()) {
        splinterGrabBegan(p);
        if (blueGermGrabBegan(p)) return true;
    }
    return true;  // the room takes every touch
}

void Playarea1::onTouchMoved(Touch* touch, Event*) {
    const TouchPoints p = touchPoints(touch);
    last_touch = p.touch;

    if (showerMoved(p)) return;
    if (towelMoved(p)) return;

    if (injection_state == 2) {
        injectionPushMoved(p);
    } else if (injection_state == 1) {
        injectionDragMoved(p);
    } else if (spray_state == 1) {
        waterSprayMoved(p);
    } else if (dryer_state == 1) {
        dryerMoved(p);
    } else if (pus_tool_state == 1) {
        pusRemoverMoved(p);
    } else if (cotton_state == 1) {
        cottonMoved(p);
    } else if (ice_state == 1) {
        iceMoved(p);
    } else if (germ_tool_state == 1) {
        germRemoverMoved(p);
    } else if (drug_spray_state == 1) {
        drugSprayMoved(p);
    } else if (bandage_state == 1) {
        bandageMoved(p);
    } else if (xray_state == 1 || !toeChosen()) {
        // the picture is being taken, or the foot is not zoomed yet: nothing to pull
    } else if (pull_mode == 1) {
        splinterPullMoved(p);
    } else if (pull_mode == 2) {
        blueGermPullMoved(p);
    }
}

void Playarea1::onTouchEnded(Touch* touch, Event*) {
    const TouchPoints p = touchPoints(touch);
    last_touch = p.touch;

    put_back_button_back();
    stop_tool_sounds();
    washTouchEnded(p);
    if (injection_state == 1) scheduleOnce(&Playarea1::hide_object, 0.1f);

    waterSprayEnded(p);
    dryerEnded(p);
    pusRemoverEnded(p);
    cottonEnded(p);
    iceEnded(p);
    germRemoverEnded(p);
    drugSprayEnded(p);
    xrayEnded(p);
    bandageEnded(p);

    if (toeChosen()) {
        splinterReleased(p);
        blueGermReleased(p);
    }
}

void Playarea1::stop_tool_sounds() {
    AudioEngine& audio = AudioEngine::getInstance();
    for (unsigned id : {dryer_sound_id, drug_spray_sound_id, cotton_sound_id, ice_sound_id, xray_sound_id,
                        spray_sound_id}) {
        audio.stopEffect(id);
    }
}

void Playarea1::sound_effect_method() {
    struct Loop {
        int Playarea1::*due;
        unsigned Playarea1::*id;
        const char* file;
    };
    static constexpr Loop kLoops[] = {
        {&Playarea1::cotton_sound_due, &Playarea1::cotton_sound_id, "nepkin_move.mp3"},
        {&Playarea1::ice_sound_due, &Playarea1::ice_sound_id, "nepkin_move.mp3"},
        {&Playarea1::drug_spray_sound_due, &Playarea1::drug_spray_sound_id, "spray.mp3"},
        {&Playarea1::spray_sound_due, &Playarea1::spray_sound_id, "first_view_shower.m4a"},
        {&Playarea1::shower_sound_due, &Playarea1::shower_sound_id, "first_view_shower.m4a"},
        {&Playarea1::dryer_sound_due, &Playarea1::dryer_sound_id, "dryer_sound.m4a"},
    };
    for (const Loop& loop : kLoops) {
        if (this->*loop.due != 1) continue;
        this->*loop.id = AudioEngine::getInstance().playEffect(loop.file, true, 1.f, 0.f, 1.f);
        this->*loop.due = 0;
        return;
    }
}

void Playarea1::book(int& flag, int notDone, int done) {
    // A job is celebrated once: a tool used again after its booking just goes back to the kit.
    if (flag != notDone) return;
    flag = done;
    scheduleOnce(&Playarea1::particle_method, 0.3f);
}

void Playarea1::hide_object(float) {
    hide_hint();
    auto backAfter = [this](float delay) { scheduleOnce(&Playarea1::get_beck_button, delay); };

    if (injection_state == 1 || injection_state == 3) {
        injectionFadeOut();
        backAfter(0.5f);
        if (injection_state == 3) book(var_CB_injection);
    } else if (spray_state == 1 || spray_state == 2) {
        AudioEngine::getInstance().stopEffect(spray_sound_id);
        backAfter(0.1f);
        if (spray_state == 2) book(var_CB_spray);
    } else if (dryer_state == 1 || dryer_state == 2) {
        backAfter(0.1f);
        if (dryer_state == 2) book(var_CB_drayer);
    } else if (pus_tool_state == 1 || pus_tool_state == 2) {
        // Only while the remover is out: a pus removed earlier must not take the turn of the tool
        // that is out now (its job would never be booked).
        backAfter(0.1f);
        if (pus_removed == 2) book(var_CB_pusremover);
    } else if (cotton_state == 1 || cotton_state == 2) {
        backAfter(0.1f);
        if (cotton_state == 2) book(var_CB_cutton);
    } else if (ice_state == 1 || ice_state == 2) {
        backAfter(0.1f);
        if (ice_state == 2) book(var_CB_ice);
    } else if (germ_tool_state == 1 || germ_tool_state == 3) {
        backAfter(0.1f);
        if (germ_kills >= 4) book(var_CB_germspinch);
    } else if (drug_spray_state == 1) {
        backAfter(0.1f);
        book(var_CB_fingerspray, 1, 2);
    } else if (bandage_state == 1 || bandage_state == 2) {
        if (bandage_state == 1 && bandage_on_toe) bandage_on_toe->setPosition(kParkedProp);
        backAfter(0.01f);
        if (bandage_state == 2) book(var_CB_bandage);
    } else if (xray_state == 1) {
        backAfter(0.1f);  // booked when the picture was taken
    }
}

void Playarea1::particle_method(float) {
    _board.celebrate(this, board_built);
}
