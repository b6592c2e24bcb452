// Water spray, dryer and cotton: three tools that clean the toe by rubbing. Each follows the finger
// and changes the opacity of an overlay on the toe a little at every move in which its contact area
// meets the overlay; it is finished when the overlay has reached its end value as the finger lifts.
#include <algorithm>
#include <cstdio>

#include "game/app/GameState.h"
#include "game/treatment_room/Playarea1.h"

using namespace eng;

void Playarea1::buildCleaningTools() {
    water_spray = addSprite(this, "water_spray.png", 10, kParkedTool);
    water_spray->setAnchorPoint({0.87f, 0.7f});
    spray_mark = addSprite(this, "playarea_indicate.png", 10, kParkedTool);
    spray_mark->setVisible(false);
    spray_water = addParticles(this, "change_shower_new.plist", 10);

    // The wet skin lies on the zoomed toe (ToePlacement.cpp); nearly invisible until sprayed.
    wet_skin = addSprite(this, "water_after_spray.png", 5, kParkedTool);
    wet_skin->setOpacity(2);
    wet_skin->setVisible(false);
    wet_skin->runAction(
        RepeatForever::create(Sequence::create(RotateTo::create(0.2f, -2), RotateTo::create(0.2f, 2))));

    dryer = addSprite(this, "water_dryer_obj.png", 10, kParkedTool);
    dryer_mark = addSprite(this, "playarea_indicate.png", 10, kParkedTool);
    dryer_mark->setVisible(false);
    dryer_air = addParticles(this, "make_dry_particle.plist", 10);

    cotton = addSprite(leg_layer, "cutton.png", 20, kParkedTool);
    cotton_stain = addSprite(leg_layer, "cutton_color.png", 21, kParkedTool);
    cotton_stain->setOpacity(0);
}

// ---------------------------------------------------------------- water spray

void Playarea1::takeOutWaterSpray() {
    spray_state = 1;
    spray_sound_due = 1;
    wet_skin->setVisible(true);
    water_spray->stopAllActions();
    water_spray->setPosition(at(340, 189));
    water_spray->runAction(quickJelly());
}

// A tool back in the kit no longer wants its looping sound: a due flag left behind would start its
// sound for the next tool instead of that tool's own (sound_effect_method takes the first one due).

void Playarea1::parkWaterSpray() {
    spray_sound_due = 0;
    water_spray->stopAllActions();
    water_spray->setPosition(kParkedTool);
    spray_mark->setPosition(kParkedTool);
    spray_water->setPosition(kParkedTool);
}

void Playarea1::waterSprayMoved(const TouchPoints& p) {
    move_back_button_away();
    sound_effect_method();
    if (p.touch.x < sx * 572) {
        water_spray->setPosition(p.touch);
        spray_mark->setPosition(p.touch.x + sx * 250, water_spray->getPositionY() + sy * 150);
        spray_water->setPosition(p.touch.x + sx * 100, water_spray->getPositionY() + sy * 110);
    }
    if (!meet(spray_mark, wet_skin)) return;
    Sprite* dirt = dusts[size_t(var_common)];
    if (wet_skin->getOpacity() > 250) {
        wet_skin->setOpacity(255);
        if (dirt) dirt->setVisible(false);
    } else {
        wet_skin->setOpacity(uint8_t(wet_skin->getOpacity() + 5));
        // Dried in between, the skin is wetted again while the dirt is nearly gone: it stays gone.
        if (dirt) dirt->setOpacity(uint8_t(std::max(0, int(dirt->getOpacity()) - 5)));
    }
}

void Playarea1::waterSprayEnded(const TouchPoints&) {
    if (spray_state != 1) return;
    AudioEngine& audio = AudioEngine::getInstance();
    audio.stopEffect(spray_sound_id);
    audio.stopEffect(dryer_sound_id);
    audio.stopAllEffects();
    if (wet_skin->getOpacity() == 255) spray_state = 2;
    water_spray->runAction(MoveTo::create(0.1f, at(340, 189)));
    scheduleOnce(&Playarea1::hide_object, 0.1f);
    spray_mark->setPosition(kParkedTool);
    spray_water->setPosition(kParkedTool);
}

// ---------------------------------------------------------------- dryer

void Playarea1::takeOutDryer() {
    dryer_state = 1;
    dryer_sound_due = 1;
    sound_effect_method();  // the dryer hums from the press
    wet_skin->setVisible(true);
    dryer->stopAllActions();
    dryer->setPosition(at(485, 170));
    dryer->runAction(quickJelly());
}

void Playarea1::parkDryer() {
    dryer_sound_due = 0;
    dryer->stopAllActions();
    dryer->setPosition(kParkedTool);
    dryer_mark->setPosition(kParkedTool);
    dryer_air->setPosition(kParkedTool);
}

void Playarea1::dryerMoved(const TouchPoints& p) {
    move_back_button_away();
    if (p.touch.x < sx * 648) {
        dryer->setPosition(p.touch);
        dryer_mark->setPosition(p.touch.x + sx * 250, dryer->getPositionY() + sy * 150);
        dryer_air->setPosition(p.touch.x + sx * 100, dryer->getPositionY() + sy * 110);
    }
    if (!meet(dryer_mark, wet_skin)) return;
    const int opacity = wet_skin->getOpacity();
    wet_skin->setOpacity(uint8_t(opacity <= 5 ? 0 : opacity - 5));
}

void Playarea1::dryerEnded(const TouchPoints&) {
    if (dryer_state != 1) return;
    dryer_sound_due = 0;
    AudioEngine::getInstance().stopEffect(dryer_sound_id);
    if (wet_skin->getOpacity() == 0) dryer_state = 2;
    dryer->runAction(MoveTo::create(0.3f, at(485, 170)));
    scheduleOnce(&Playarea1::hide_object, 0.1f);
    dryer_mark->setPosition(kParkedTool);
    dryer_air->setPosition(kParkedTool);
}

// ---------------------------------------------------------------- cotton

namespace {
// The cotton's rest place on screen; the cotton itself lives in the zoomed leg layer.
constexpr float kCottonRestX = 460, kCottonRestY = 401;
}  // namespace

void Playarea1::takeOutCotton() {
    cotton_state = 1;
    cotton_sound_due = 1;
    cotton_stain->setOpacity(0);
    const Vec2 rest = leg_layer->convertToNodeSpace(at(kCottonRestX, kCottonRestY));
    cotton->stopAllActions();
    cotton->setPosition(rest);
    cotton_stain->setPosition(rest);
    cotton->runAction(quickJelly());
}

void Playarea1::parkCotton() {
    cotton_sound_due = 0;
    cotton->stopAllActions();
    cotton->setPosition(kParkedTool);
    cotton_stain->setPosition(kParkedTool);
}

void Playarea1::cottonMoved(const TouchPoints& p) {
    move_back_button_away();
    cotton->setPosition(p.leg);
    cotton_stain->setPosition(p.leg);
    Sprite* wound = injuries[size_t(var_common)];
    AudioEngine& audio = AudioEngine::getInstance();
    if (wound && meet(cotton, wound)) {
        sound_effect_method();
        audio.resumeEffect(cotton_sound_id);
        if (wound->getOpacity() <= 100) {
            char picture[32];
            std::snprintf(picture, sizeof picture, "injury_%d_1.png", var_common);
            wound->setTexture(picture);  // the cleaned wound
            wound->setOpacity(254);
            cotton_stain->setOpacity(255);
            return;
        }
        if (wound->getOpacity() != 254) {
            cotton_stain->setOpacity(uint8_t(cotton_stain->getOpacity() + 2));
            wound->setOpacity(uint8_t(wound->getOpacity() - 5));
        }
    } else {
        audio.pauseEffect(cotton_sound_id);
    }
    for (Sprite* drop : blood_drops) {
        if (meet(drop, cotton)) drop->setOpacity(uint8_t(std::max(0, int(drop->getOpacity()) - 5)));
    }
}

void Playarea1::cottonEnded(const TouchPoints&) {
    if (cotton_state != 1) return;
    AudioEngine& audio = AudioEngine::getInstance();
    audio.pauseEffect(cotton_sound_id);
    audio.stopEffect(cotton_sound_id);
    cotton_stain->setPosition(kParkedTool);
    // The blood drops alone finish the cotton; the cleaned wound does not count.
    if (blood_drops[0]->getOpacity() == 0 && blood_drops[1]->getOpacity() == 0) cotton_state = 2;
    const Vec2 rest = leg_layer->convertToNodeSpace(at(kCottonRestX, kCottonRestY));
    cotton->runAction(Sequence::create(MoveTo::create(0.1f, rest), MoveTo::create(0, kParkedTool)));
    scheduleOnce(&Playarea1::hide_object, 0.1f);
}
