// Two kinds of germs on the injured toe. Four small germs are burst with the germ remover: it docks
// on a germ and every tap bursts the germs under its tip. Three blue germs blink on the toe and are
// pulled off by hand: a grabbed germ stretches and leans towards the finger, comes off when stretched
// far enough, and spins into the dust plate when let go.
#include <cmath>
#include <cstdio>

#include "game/app/GameState.h"
#include "game/treatment_room/Playarea1.h"
#include "game/treatment_room/ToePlacement.h"

using namespace eng;

namespace {
// Where the remover docks on each germ, by toe (select_finger / 10), room design units.
constexpr float kDocks[5][4][2] = {
    {{489, 682}, {480, 733}, {458, 759}, {429, 786}}, {{380, 643}, {354, 683}, {397, 691}, {413, 652}},
    {{405, 714}, {366, 717}, {326, 707}, {291, 690}}, {{298, 642}, {296, 680}, {333, 654}, {325, 687}},
    {{351, 698}, {352, 653}, {332, 681}, {325, 656}},
};

// The dust plate that receives a blue germ, by toe 1..5 (leg layer design units). plateX < 0 keeps
// the plate's own height.
struct GermPlate {
    // The germ flies to dropX, dropY. Plate and germ then both leave sideways by slide, the plate
    // at height plateSlideY and the germ at germSlideY within germSlideTime seconds.
    float plateX, plateY, dropX, dropY, slide, plateSlideY, germSlideY, germSlideTime;
};
// Rows are picked by var_common - 1. For toe 1 the plate stops at x 580 and leaves towards 580 +
// 750 = 1330, while the germ goes from 557 to 1307.
constexpr GermPlate kGermPlates[5] = {
    {580, -1, 557, 400, 750, 379, 400, 0.3f},  {436, 514, 436, 514, 800, 408, 408, 0.2f},
    {310, 408, 310, 408, 500, 408, 408, 0.2f}, {310, 408, 310, 408, 500, 408, 408, 0.2f},
    {123, 240, 99, 249, 800, 240, 240, 0.2f},
};

// Far outside the room in raw units, so a finished burst can no longer meet the remover's tip.
const Vec2 kBurstParked{200000, 20000};

}  // namespace

// The tip and the bursts are invisible when built but still matter: their boxes are what the
// docking and tap tests compare. Each burst shares its index with the germ it replaces in germs.
void Playarea1::buildGermRemover() {
    germ_remover = addSprite(this, "germs_remover.png", 11, kParkedTool);
    germ_remover_tip = addSprite(this, "playarea_indicate.png", 11, kParkedTool);
    germ_remover_tip->setVisible(false);
    for (Sprite*& burst : germ_bursts) {
        burst = addSprite(this, "germs_blast_1.png", 0, kParkedTool);
        burst->setColor({44, 161, 19});
        burst->setVisible(false);
    }
}

void Playarea1::takeOutGermRemover() {
    germ_tool_state = 1;
    germ_remover->stopAllActions();
    // An absolute angle before the relative turn makes every take-out end at 1 + 50 = 51 degrees.
    // Without it, repeated take-outs would add up.
    germ_remover->setRotation(1);
    germ_remover->setPosition(at(634, 181));
    germ_remover->runAction(Sequence::create(quickJelly(), RotateBy::create(0.5f, 50)));
}

// The tip has to leave together with the remover, because germTapsBegan tests the tip's own
// position and not the picture's.
void Playarea1::parkGermRemover() {
    germ_remover->stopAllActions();
    germ_remover->setPosition(kParkedTool);
    germ_remover_tip->setPosition(kParkedTool);
}

// The remover follows the finger and its tip is kept 10 right of and 140 below it. When the tip
// overlaps a burst, only the picture jumps to the dock; the tip stays at its offset from the
// finger, and a later tap is judged from there.
void Playarea1::germRemoverMoved(const TouchPoints& p) {
    move_back_button_away();
    germ_remover->setPosition(p.touch);
    germ_remover_tip->setPosition(p.touch.x + sx * 10, germ_remover->getPositionY() - sy * 140);
    // A select_finger of 34 gives toe 3 and so row 2 of kDocks. For a value outside toes 1 to 5
    // the remover still follows the finger but cannot dock.
    const int toe = select_finger / 10;
    if (toe < 1 || toe > 5) return;
    // There is no break, so if the tip meets several germs the last one decides the dock. kDocks
    // has four entries per toe, which is the most germ_bursts may hold.
    for (size_t k = 0; k < germ_bursts.size(); ++k) {
        if (!meet(germ_bursts[k], germ_remover_tip)) continue;
        germ_remover->setPosition(at(kDocks[toe - 1][k][0], kDocks[toe - 1][k][1]));
        germ_tool_state = 2;
    }
}

void Playarea1::germTapsBegan(const TouchPoints& p) {
    // Every germ under the tip bursts on the same tap.
    for (size_t k = 0; k < germ_bursts.size(); ++k) {
        Sprite* burst = germ_bursts[k];
        // Both must hold: the tip lies on the germ, where the last drag left it, and the finger is
        // on the remover itself.
        if (!meet(burst, germ_remover_tip) || !germ_remover->getBoundingBox().containsPoint(p.touch))
            continue;
        AudioEngine::getInstance().playEffect("small_girms_kill.m4a");
        ++germ_kills;
        germs[k]->setVisible(false);
        burst->setVisible(true);
        // Five frames of 0.1 s play for half a second, and only then is the burst moved away.
        // Parking it earlier would take the animation off the toe.
        burst->runAction(Sequence::create(
            Animate::create(Animation::create({"germs_blast_1.png", "germs_blast_2.png", "germs_blast_3.png",
                                               "germs_blast_4.png", "germs_blast_5.png"},
                                              0.1f)),
            MoveTo::create(0.0001f, kBurstParked)));
        // State 3 lets germRemoverEnded carry the remover back when this tap is lifted; in state 2
        // it would stay docked.
        germ_tool_state = 3;
    }
}

void Playarea1::germRemoverEnded(const TouchPoints&) {
    // Docked (state 2), the remover waits on its germ for a tap.
    if (germ_tool_state != 1 && germ_tool_state != 3) return;
    germ_remover->runAction(MoveTo::create(0.1f, at(634, 181)));
    germ_remover_tip->setPosition(kParkedTool);
    // Timed to the 0.1 s glide started above, so the hiding falls due as the remover arrives.
    scheduleOnce(&Playarea1::hide_object, 0.1f);
    germ_remover->runAction(RotateBy::create(0.2f, 0));
}

// ---------------------------------------------------------------- blue germs

void Playarea1::BlueGemsCreate() {
    for (Sprite*& germ : blue_germs) {
        germ = Sprite::create("new_blue_germ_1.png");
        germ->setPosition(10000, 10000);
        // The anchor sits on the bottom edge, so scaling and turning keep the germ's foot in place
        // and it stretches away from the toe.
        germ->setAnchorPoint({0.55f, 0});
        leg_layer->addChild(germ);
    }
}

// A blue_germ_selector of 100 starts all three blinks, while 0 to 2 restarts that germ alone.
void Playarea1::BlueGemsAnimation() {
    struct Blink {
        // One frame of the first picture is followed by this many of the second. The cycles last 6
        // x 0.3 = 1.8 s, 7 x 0.3 = 2.1 s and 5 x 0.2 = 1.0 s, so the germs do not blink in step.
        int secondFrames;
        float delay;
    };
    static constexpr Blink kBlinks[3] = {{5, 0.3f}, {6, 0.3f}, {4, 0.2f}};
    for (int k = 0; k < 3; ++k) {
        if (blue_germ_selector != 100 && blue_germ_selector != k) continue;
        std::vector<std::string> frames{"new_blue_germ_1.png"};
        frames.insert(frames.end(), size_t(kBlinks[k].secondFrames), "new_blue_germ_2.png");
        Action* blink = RepeatForever::create(Animate::create(Animation::create(frames, kBlinks[k].delay)));
        blue_germs[size_t(k)]->runAction(blink);
        blue_germ_blink[size_t(k)] = blink;
    }
}

// Returns true when a germ was caught. A germ's state runs 0 on the toe, 1 stretching, 2 in the
// hand, 3 sent to the plate; blue_germ_grab is 0 when the hand is free, so one germ is held at a
// time.
bool Playarea1::blueGermGrabBegan(const TouchPoints& p) {
    const float S = meanScale();
    for (size_t k = 0; k < blue_germs.size(); ++k) {
        Sprite* germ = blue_germs[k];
        // The touch is in room coordinates but the germ's box is in its parent's, so the point
        // goes through world space first.
        const Vec2 point = germ->getParent()->convertToNodeSpace(convertToWorldSpace(p.touch));
        if (!germ->getBoundingBox().containsPoint(point) || blue_germ_grab != 0 || blue_germ_state[k] != 0)
            continue;
        blue_germ_grab = 1;
        pull_mode = 2;
        blue_germ_state[k] = 1;
        blue_germ_index = int(k);
        // Kept in leg layer coordinates, like the finger position that blueGermPullMoved measures
        // against it.
        blue_germ_grab_point[k] = p.leg;
        germ->stopAllActions();
        blue_germ_blink[k] = nullptr;
        germ->setTexture("new_blue_germ_2.png");
        germ->runAction(ScaleTo::create(0.3f, germ->getScaleX() + 0.1f * S));
        AudioEngine::getInstance().playEffect("germ.mp3");
        return true;
    }
    return false;
}

void Playarea1::blueGermPullMoved(const TouchPoints& p) {
    move_back_button_away();
    const size_t k = size_t(blue_germ_index);
    Sprite* germ = blue_germs[k];
    const float S = meanScale();
    if (blue_germ_grab == 1 && blue_germ_state[k] == 1) {
        float angle = radiansToDegrees((p.leg - germ->getPosition()).getAngle());
        if (angle < 0) angle += 360;
        // The angle is measured from the x axis and the rotation from upright. A finger straight
        // above the foot gives 90 and no lean; one directly to the right gives 0 and a lean of 90.
        germ->setRotation(90 - angle);
        const int d = int(p.leg.distance(blue_germ_grab_point[k]));
        // Bands of 15 S from 30 S to 300 S, each adding 0.025 to the stretch.
        for (int band = 0; band <= 18; ++band) {
            if (float(d) < (30.f + 15.f * float(band)) * S) {
                germ->setScale((blue_germ_base + 0.05f + 0.025f * float(band)) * S);
                break;
            }
        }
        // Band 9 only reaches the limit, base + 0.275. Band 10, from about 165 S of pull, gives
        // base + 0.3 and frees the germ.
        if (germ->getScaleY() > (blue_germ_base + 0.275f) * S) {
            // Off the toe.
            blue_germ_grab = 2;
            blue_germ_state[k] = 2;
            // With the anchor at the top middle the germ hangs below the finger.
            germ->setAnchorPoint({0.5f, 1});
            germ->setPosition(p.leg);
            germ->stopAllActions();
            germ->runAction(Sequence::create(ScaleTo::create(0.2f, blue_germ_base * S),
                                             ScaleTo::create(0.2f, (blue_germ_base + 0.1f) * S),
                                             ScaleTo::create(0.2f, (blue_germ_base - 0.1f) * S),
                                             ScaleTo::create(0.1f, blue_germ_base * S)));
        }
    }
    // This also holds in the very move that freed the germ, because both values were just set to
    // 2.
    if (blue_germ_grab == 2 && blue_germ_state[k] == 2) {
        germ->setAnchorPoint({0.5f, 1});
        germ->setPosition(p.leg);
    }
}

void Playarea1::blueGermReleased(const TouchPoints&) {
    const size_t k = size_t(blue_germ_index);
    Sprite* germ = blue_germs[k];
    const float S = meanScale();
    if (blue_germ_grab == 1 && blue_germ_state[k] == 1) {
        // Not off yet: it springs back and blinks again.
        leg_layer->reorderChild(germ, 0);
        germ->stopAllActions();
        germ->runAction(ScaleTo::create(0.3f, blue_germ_base * S));
        blue_germ_grab = 0;
        // Only this germ lost its blink when it was grabbed; restarting all would put a second
        // blink on the others.
        blue_germ_selector = int(k);
        BlueGemsAnimation();
        blue_germ_state[k] = 0;
        return;
    }
    if (blue_germ_grab != 2 || blue_germ_state[k] != 2) return;

    // Any var_common outside 1 to 5 uses the row of toe 1.
    const GermPlate& plate = kGermPlates[(var_common >= 1 && var_common <= 5) ? var_common - 1 : 0];
    const Vec2 platePlace = plate.plateY < 0 ? Vec2(plate.plateX * sx, dust_plate->getPositionY())
                                             : at(plate.plateX, plate.plateY);
    dust_plate->stopAllActions();
    // The plate arrives after 0.1 s and waits 0.9 s, so it starts to leave at 1.0 s, just when the
    // germ's flight ends. Changing one of these times means changing the other.
    dust_plate->runAction(Sequence::create(
        MoveTo::create(0.1f, platePlace), DelayTime::create(0.9f),
        MoveTo::create(0.5f, Vec2(platePlace.x + plate.slide * sx, plate.plateSlideY * sy))));
    ++blue_germs_collected;
    leg_layer->reorderChild(germ, 50);
    germ->runAction(
        Sequence::create(RotateBy::create(0.4f, 60), RotateBy::create(0.4f, 60), RotateBy::create(0.4f, 60)));
    // Started separately, the spin, the shrinking and the flight run at the same time.
    germ->runAction(ScaleTo::create(0.8f, 0.3f * S));
    germ->runAction(Sequence::create(
        MoveTo::create(1.0f, at(plate.dropX, plate.dropY)),
        MoveTo::create(plate.germSlideTime, at(plate.dropX + plate.slide, plate.germSlideY))));
    // The hand is free at once, so another germ can be grabbed during the flight, while state 3
    // keeps this one from being caught again.
    blue_germ_grab = 0;
    blue_germ_state[k] = 3;
    if (blue_germs_collected == 3) particle_method(0);
}
