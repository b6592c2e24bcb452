// Every node of the treatment room, in the order the room builds them. Per-toe props start parked;
// ToePlacement.cpp moves the chosen toe's ones onto it.
#include <cstdio>

#include "game/app/GameState.h"
#include "game/cast/RoomPieces.h"
#include "game/treatment_room/Playarea1.h"

using namespace eng;

namespace {

std::string numbered(const char* format, int n) {
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

// Fixed places of the twenty water drops over the foot (design units): two on each toe, the rest on
// the foot.
constexpr float kDropPlaces[20][2] = {
    {540, 650}, {600, 700}, {380, 690}, {410, 640}, {260, 600}, {285, 560}, {150, 500},
    {175, 470}, {75, 410},  {100, 380}, {480, 540}, {560, 520}, {380, 520}, {300, 480},
    {220, 440}, {520, 420}, {420, 420}, {330, 380}, {500, 300}, {400, 250},
};

}  // namespace

Sprite* Playarea1::addSprite(Node* parent, const std::string& picture, int z, const Vec2& place) {
    return game::roomSprite(parent, picture, z, place, sx, sy);
}

ParticleSystemQuad* Playarea1::addParticles(Node* parent, const std::string& plist, int z) {
    ParticleSystemQuad* particles = ParticleSystemQuad::create(plist);
    particles->setScale(sx, sy);
    particles->setPosition(kParkedTool);
    parent->addChild(particles, z);
    return particles;
}

void Playarea1::buildBackgroundAndXray() {
    background = addSprite(this, "playarea_bg.png", 0, {W * 0.5f, H * 0.5f});

    // The leg layer holds the whole foot, so the zoom moves it at once. Its anchor point is the
    // pivot of that zoom; with the anchor at the origin its position is its lower left corner.
    leg_layer = Layer::create();
    leg_layer->setContentSize({W, H});
    leg_layer->setIgnoreAnchorPointForPosition(false);
    leg_layer->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    leg_layer->setPosition(Vec2::ZERO);
    addChild(leg_layer, 0);

    buildXray();
}

void Playarea1::buildFirstView() {
    int patient = var_leg_selection;
    if (patient < 1 || patient > 4) {
        eng::log("TREATMENT: no patient chosen (%d), showing patient 1", patient);
        patient = 1;
    }
    leg = addSprite(leg_layer, numbered("leg_%d.png", patient), 0, at(379, 410));
    // The room and the leg are one picture while they stand still; what moves on the foot is drawn
    // over it.
    setStillBackdrop(background, leg);
    clay = addSprite(leg_layer, "view1_leg_clay.png", 0, at(379, 410));

    shower = addSprite(this, "view1_shower.png", 10, at(374, 1200));
    shower->setAnchorPoint({0.5f, 0.2f});
    shower->runAction(EaseBounceOut::create(MoveBy::create(0, at(0, -280))));

    hand = addSprite(this, "playarea_hand.png", 10, at(606, 800));
    hand->runAction(RepeatForever::create(
        Sequence::create(MoveTo::create(0.5f, at(620, 870)), MoveTo::create(0.5f, at(606, 800)))));

    towel = addSprite(this, "view1_towel.png", 10, at(1000, 204));
    towel_mark = addSprite(this, "playarea_indicate.png", 10, at(1000, 204));
    towel_mark->setScale(meanScale() * 2.5f);
    towel_mark->setVisible(false);
    shower_water = addParticles(this, "shower_view1_particle.plist", 10);

    const float S = meanScale();
    for (size_t i = 0; i < drops.size(); ++i) {
        const Vec2 start = at(kDropPlaces[i][0], kDropPlaces[i][1]);
        Sprite* drop = addSprite(this, "view1_water_drop.png", 0, start);
        drop->setScale(S);
        drop->setOpacity(255);
        drop->setVisible(false);
        const float fall = float(eng::randomInt(8, 11));
        drop->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(fall, at(0, -150)), ScaleTo::create(0.5f, S * 0.5f),
                             FadeOut::create(1.0f), CallFuncN::create([start, S](Node* node) {
                                 node->setScale(S);
                                 node->setPosition(start);
                             }),
                             FadeIn::create(0.5f))));
        drops[i] = drop;
    }

    zoom_button = addSprite(this, "first_to_zoom_view.png", 10, at(1000, 150));
    zoom_button->setScale(S);
}

void Playarea1::buildToeProps() {
    const float S = meanScale();
    for (int toe = 1; toe <= 5; ++toe)
        nails[toe] = addSprite(leg_layer, numbered("nail_%d.png", toe), 0, kParkedProp);
    for (int toe = 1; toe <= 5; ++toe) rings[toe] = addSprite(leg_layer, "cloting_ring.png", 0, kParkedProp);
    for (int toe = 1; toe <= 5; ++toe) {
        red_injuries[toe] = addSprite(leg_layer, "red_injury.png", 0, kParkedProp);
        red_injuries[toe]->setScale(S * 0.6f);
    }
    // Each splinter stands in its skin bulge, so the bulge goes in first.
    for (size_t i = 0; i < splinters.size(); ++i) {
        splinter_skins[i] = addSprite(leg_layer, "playarea_fork_skin.png", 3, kParkedProp);
        splinter_skins[i]->setScale(S * 0.8f, S * 0.6f);
        splinter_skins[i]->setAnchorPoint({0.5f, 0});
        splinters[i] = addSprite(leg_layer, "playarea_fork.png", 3, kParkedProp);
        splinters[i]->setAnchorPoint({0.5f, 0});
    }
    BlueGemsCreate();
    blue_germ_selector = 100;
    BlueGemsAnimation();

    for (size_t i = 1; i < swellings.size(); ++i) {
        swellings[i] = addSprite(leg_layer, "swelling.png", 5, kParkedProp);
    }
    for (size_t i = 1; i < swelling_marks.size(); ++i) {
        swelling_marks[i] = addSprite(this, "swelling.png", 5, kParkedProp);
        swelling_marks[i]->setVisible(false);
    }
    pain_mark = addSprite(leg_layer, "painimage.png", 5, kParkedProp);
    pain_mark->setAnchorPoint({0.2f, 0});
    pain_mark->setScale(0);
    pain_mark->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(2.0f, S), ScaleTo::create(0.001f, 0))));

    // All five injury and pus sprites carry the chosen toe's picture.
    for (int toe = 1; toe <= 5; ++toe) {
        injuries[toe] = addSprite(leg_layer, numbered("injury_%d.png", var_common), 0, kParkedProp);
    }
    for (int toe = 1; toe <= 5; ++toe) {
        broken_nails[toe] = addSprite(leg_layer, numbered("broken_nail_%d.png", toe), 2, kParkedProp);
    }
    for (int toe = 1; toe <= 5; ++toe)
        dusts[toe] = addSprite(leg_layer, numbered("dust_%d.png", toe), 0, kParkedProp);
    for (int toe = 1; toe <= 5; ++toe)
        pus[toe] = addSprite(leg_layer, numbered("pus_%d.png", var_common), 0, kParkedProp);
}

void Playarea1::shuffleGermPictures() {
    for (int i = 0; i < 6; ++i) germ_numbers[size_t(i)] = i + 1;
    for (int i = 5; i >= 1; --i)
        std::swap(germ_numbers[size_t(i)], germ_numbers[size_t(eng::randomInt(0, i))]);
    // Entries 1 to 4 name the germs' pictures; 0 and 5 are not used.
    for (size_t k = 0; k < germs.size(); ++k) {
        Sprite* germ = addSprite(leg_layer, numbered("gume_%d.png", germ_numbers[k + 1]), 0, kParkedProp);
        const float seconds = float(k + 1);
        germ->runAction(RepeatForever::create(
            Sequence::create(RotateBy::create(seconds, 20), RotateBy::create(seconds, -20))));
        germs[k] = germ;
    }
}

void Playarea1::buildBloodDrops() {
    const float S = meanScale();
    for (Sprite*& drop : blood_drops) {
        drop = addSprite(leg_layer, "blood.png", 15, kParkedProp);
        drop->setScale(S * 0.5f);
    }
}

void Playarea1::buildHint() {
    hint = addSprite(this, numbered("hint_%d.png", current_tool), 10, at(868, 863));
    hint->setScale(meanScale());
}

void Playarea1::buildDustPlate() {
    dust_plate = addSprite(leg_layer, "dust_plate.png", 30, at(1200, 379));
}

void Playarea1::buildCreamTools() {
    // The cream belongs to the second room; the treatment room keeps its sprites parked.
    cream_tube = addSprite(this, "cream_pest.png", 18, kParkedTool);
    cream = addSprite(this, "cream.png", 15, kParkedTool);
    cream->setVisible(false);
    cream_cotton = addSprite(this, "cream_cutton.png", 17, kParkedTool);
}
