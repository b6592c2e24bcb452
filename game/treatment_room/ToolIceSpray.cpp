// Ice and drug spray. The ice is rubbed on the swollen toe, shrinking the swelling a little at every
// contact until it is gone; the drug spray turns the red wound white with a single contact and mists
// only low on the screen.
#include "game/app/GameState.h"
#include "game/treatment_room/Playarea1.h"

using namespace eng;

namespace {
constexpr float kSwellingGone = 0.15f;

}  // namespace

void Playarea1::buildIceAndDrugSpray() {
    ice = addSprite(this, "ice.png", 11, kParkedTool);
    drug_bottle = addSprite(this, "drug_spray_botel.png", 15, kParkedTool);
    drug_nozzle = addSprite(this, "drug_spray.png", 15, kParkedTool);
    wound_mark = addSprite(this, "playarea_indicate.png", 15, kParkedTool);  // on the red wound
    wound_mark->setVisible(false);
    drug_mist = addParticles(this, "drug_spray_particle.plist", 15);
}

// ---------------------------------------------------------------- ice

void Playarea1::takeOutIce() {
    ice_state = 1;
    ice_sound_due = 1;
    ice->stopAllActions();
    ice->setPosition(at(474, 171));
    ice->runAction(quickJelly());
}

// Back in the kit, a tool no longer wants its looping sound (see parkWaterSpray).
void Playarea1::parkIce() {
    ice_sound_due = 0;
    ice->stopAllActions();
    ice->setPosition(kParkedTool);
}

void Playarea1::iceMoved(const TouchPoints& p) {
    move_back_button_away();
    pull_mode = 0;
    ice->setPosition(p.touch);
    Sprite* swelling = swellings[size_t(var_common)];
    Sprite* contact = swelling_marks[size_t(var_common)];
    AudioEngine& audio = AudioEngine::getInstance();
    if (!swelling || !meet(ice, contact)) {
        audio.pauseEffect(ice_sound_id);
        return;
    }
    audio.resumeEffect(ice_sound_id);
    sound_effect_method();
    if (swelling->getScaleY() <= kSwellingGone) {
        swelling->setPosition(kParkedProp);
        contact->setPosition(kParkedProp);
    } else {
        swelling->setScaleY(swelling->getScaleY() - 0.01f * meanScale());
    }
}

void Playarea1::iceEnded(const TouchPoints&) {
    if (ice_state != 1) return;
    AudioEngine::getInstance().pauseEffect(ice_sound_id);
    AudioEngine::getInstance().stopEffect(ice_sound_id);
    Sprite* swelling = swellings[size_t(var_common)];
    if (swelling && swelling->getScaleY() <= kSwellingGone) {
        ice_state = 2;
        pain_mark->stopAllActions();
        pain_mark->setPosition(kParkedProp);
    }
    ice->runAction(MoveTo::create(0.1f, at(493, 179)));
    scheduleOnce(&Playarea1::hide_object, 0.1f);
}

// ---------------------------------------------------------------- drug spray

void Playarea1::takeOutDrugSpray() {
    drug_spray_state = 1;
    drug_spray_sound_due = 1;
    if (bandage_on_toe) bandage_on_toe->setVisible(false);
    drug_bottle->stopAllActions();
    drug_bottle->setPosition(at(159, 210));
    drug_bottle->runAction(quickJelly());
}

void Playarea1::parkDrugSpray() {
    drug_spray_sound_due = 0;
    AudioEngine::getInstance().stopEffect(drug_spray_sound_id);
    drug_bottle->stopAllActions();
    drug_bottle->setPosition(kParkedTool);
    drug_nozzle->setPosition(kParkedTool);
    drug_mist->setPosition(kParkedTool);
}

void Playarea1::drugSprayMoved(const TouchPoints& p) {
    move_back_button_away();
    if (meet(drug_nozzle, wound_mark)) {
        if (Sprite* wound = red_injuries[size_t(var_common)]) wound->setTexture("white_injury.png");
        // A spray that was already celebrated stays booked: only the first contact marks the job.
        if (var_CB_fingerspray == 0) var_CB_fingerspray = 1;
    }
    drug_bottle->setPosition(p.touch);
    drug_nozzle->setPosition(p.touch + at(85, 110));
    drug_mist->setPosition(p.touch + at(120, 110));
    AudioEngine& audio = AudioEngine::getInstance();
    if (p.touch.y > sy * 430) {
        audio.pauseEffect(drug_spray_sound_id);
        drug_mist->setVisible(false);
    } else {
        sound_effect_method();
        audio.resumeEffect(drug_spray_sound_id);
        drug_mist->setVisible(true);
    }
}

void Playarea1::drugSprayEnded(const TouchPoints&) {
    if (drug_spray_state != 1) return;
    drug_bottle->runAction(MoveTo::create(0.3f, at(159, 210)));
    drug_nozzle->setPosition(kParkedTool);
    scheduleOnce(&Playarea1::hide_object, 0.2f);
}
