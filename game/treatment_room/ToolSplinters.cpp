// Splinters and the pus remover. The three splinters are pulled out by hand, upwards only: the skin
// bulges and the splinter stretches until it comes out, follows the finger and, let go, spins into
// the dust plate. The pus remover fades the toe's pus by rubbing until the pus drops jump away.
#include <algorithm>

#include "game/app/GameState.h"
#include "game/treatment_room/Playarea1.h"

using namespace eng;

namespace {
// The splinters' dust plate by toe 1..5 (leg layer design units).
struct SplinterPlate {
    // The splinter drops at dropX, dropY while the plate waits at plateX, plateY. Both leave at
    // the one height slideY.
    float dropX, dropY, plateX, plateY, slideY;
};
// Picked by var_common - 1. The sideways exit is not stored here, as forkAnimation adds the same
// 1200 for every toe.
constexpr SplinterPlate kSplinterPlates[5] = {
    {557, 400, 567, 403, 403}, {436, 514, 436, 514, 514}, {269, 428, 310, 408, 408},
    {269, 428, 310, 408, 408}, {112, 293, 123, 240, 240},
};

// The stretch while pulling: the first band whose distance (× S) the pull is below.
struct PullBand {
    // The pull is compared with below times S; bulge and splinter are the vertical scales, also
    // times S. The rows must stay in rising order because the first match wins: a pull of 35 S
    // takes the row of 40, with bulge 1.1 and splinter 1.25.
    float below, bulge, splinter;
};
constexpr PullBand kPullBands[] = {
    {1, 0.7f, 1.05f}, {10, 0.8f, 1.1f},  {20, 0.9f, 1.15f}, {30, 1.0f, 1.2f},   {40, 1.1f, 1.25f},
    {50, 1.2f, 1.3f}, {60, 1.3f, 1.35f}, {70, 1.35f, 1.4f}, {80, 1.35f, 1.45f},
};

// The pus remover's grey outline on the toe, by toe (select_finger / 10); room design units.
constexpr float kPusGrey[5][2] = {{403, 731}, {290, 683}, {259, 748}, {213, 679}, {210, 655}};
// Room design units, the same spot as the grey outline of toe 1.
constexpr float kPusContactX = 403, kPusContactY = 731;

}  // namespace

// ---------------------------------------------------------------- splinters

void Playarea1::forkRotate(float) {
    // One of the three splinters is picked at random on each call and wiggles for half a second to
    // catch the eye.
    Sprite* splinter = splinters[size_t(eng::randomInt(0, 2))];
    const size_t i = size_t(std::find(splinters.begin(), splinters.end(), splinter) - splinters.begin());
    // A splinter in the hand must not wiggle while it follows the finger.
    if (splinter_state[i] == 2) return;
    const float r = splinter->getRotation();
    // The swing goes 5 degrees to each side and ends on the angle it began with, so repeated
    // wiggles do not turn the splinter for good.
    splinter->runAction(Sequence::create(RotateTo::create(0.2f, r + 5), RotateTo::create(0.2f, r - 5),
                                         RotateTo::create(0.1f, r)));
}

// A splinter's state runs 0 in the skin, 1 being pulled, 2 out and in the hand, 3 sent to the
// plate. The first one under the finger sets splinter_grab, which makes the rest of the loop skip
// the others.
void Playarea1::splinterGrabBegan(const TouchPoints& p) {
    for (size_t i = 0; i < splinters.size(); ++i) {
        // A splinter on its way to the dust plate is out already: caught again it would count twice.
        if (splinter_state[i] == 3) continue;
        if (!splinters[i]->getBoundingBox().containsPoint(p.leg) || splinter_grab == 1) continue;
        pull_mode = 1;
        splinter_state[i] = 1;
        // The height that later moves must exceed before splinterPullMoved reacts to them.
        grab_height = p.leg.y;
        splinter_grab = 1;
        // Stored from 1 so that a value below 1 can mean no splinter; users subtract 1 before
        // indexing.
        splinter_index = int(i) + 1;
        splinter_grab_point[i] = p.leg;
    }
}

// Stretches bulge and splinter by the distance from the grab point, frees the splinter once the
// bulge is high enough, and from then on keeps it at the finger. The height check comes first, so
// even a freed splinter only follows above the point where it was grabbed.
void Playarea1::splinterPullMoved(const TouchPoints& p) {
    if (p.leg.y <= grab_height || splinter_index < 1) return;  // only an upward pull counts
    const size_t i = size_t(splinter_index - 1);
    Sprite* splinter = splinters[i];
    Sprite* bulge = splinter_skins[i];
    const float S = meanScale();
    if (splinter_state[i] == 1 && splinter_grab == 1) {
        const int d = int(p.leg.distance(splinter_grab_point[i]));
        // Pulls from 80 S to 90 S match no row and keep the scales of the move before.
        for (const PullBand& band : kPullBands) {
            if (float(d) < band.below * S) {
                bulge->setScale(sx, band.bulge * S);
                splinter->setScale(sx, band.splinter * S);
                break;
            }
        }
        if (float(d) > 90 * S) {
            bulge->setScale(sx, 1.31f * S);
            splinter->setScale(sx, 1.5f * S);
        }
        // The row below 60 S only equals the limit of 1.3. A pull of 60 S or more gives 1.35 and
        // frees the splinter, as does the 1.31 set beyond 90 S.
        if (bulge->getScaleY() > 1.3f * S) {
            // Out.
            AudioEngine::getInstance().playEffect("fork_remove.m4a");
            AudioEngine::getInstance().playEffect("Thank_You.mp3");
            splinter->runAction(ScaleTo::create(1.0f, S));
            bulge->runAction(ScaleTo::create(0.1f, sx, 0));
            // splinter_grab stays 1, because splinterReleased needs it to send the splinter to the
            // plate.
            splinter_state[i] = 2;
        }
    }
    // A separate test, not an else, so the splinter jumps to the finger in the same move that
    // freed it.
    if (splinter_state[i] == 2) {
        bulge->runAction(ScaleTo::create(0.1f, sx, 0));
        leg_layer->reorderChild(splinter, 100);
        // Held by its middle, the splinter also spins about its middle on the way to the plate.
        splinter->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        splinter->setPosition(p.leg);
    }
}

void Playarea1::splinterReleased(const TouchPoints&) {
    pull_mode = 0;
    if (splinter_grab != 1 || splinter_index < 1) return;
    const size_t i = size_t(splinter_index - 1);
    const float S = meanScale();
    if (splinter_state[i] == 1) {
        splinter_skins[i]->stopAllActions();
        // An unfinished pull settles back: the bulge sinks to 0.6 S, the splinter returns to S,
        // and state 0 makes it ready to be grabbed again.
        splinter_skins[i]->runAction(ScaleTo::create(0.2f, 0.8f * S, 0.6f * S));
        splinters[i]->stopAllActions();
        splinters[i]->runAction(ScaleTo::create(0.2f, S));
        dust_plate->runAction(MoveTo::create(0.2f, Vec2(1300 * sx, dust_plate->getPositionY())));
        splinter_state[i] = 0;
        splinter_grab = 0;
    } else if (splinter_state[i] == 2) {
        // The hand is released inside forkAnimation, so splinter_grab is not cleared here.
        forkAnimation(splinter_index);
    }
}

// Takes the index counted from 1. Spin, shrinking and flight run side by side on the splinter
// while the plate makes its own trip.
void Playarea1::forkAnimation(int index) {
    const size_t i = size_t(index - 1);
    Sprite* splinter = splinters[i];
    const SplinterPlate& plate = kSplinterPlates[(var_common >= 1 && var_common <= 5) ? var_common - 1 : 0];
    const float S = meanScale();
    leg_layer->reorderChild(splinter, 50);
    ++splinters_removed;
    // A plate still leaving with an earlier splinter is stopped, or two movements would pull at
    // it.
    dust_plate->stopAllActions();
    splinter->runAction(Sequence::create(RotateBy::create(0.2f, 60), RotateBy::create(0.2f, 62),
                                         RotateBy::create(0.2f, 120)));
    splinter->runAction(ScaleTo::create(1.0f, 0.5f * S, S));
    splinter->runAction(Sequence::create(MoveTo::create(1.0f, at(plate.dropX, plate.dropY)),
                                         MoveTo::create(0.2f, at(plate.dropX + 1200, plate.slideY))));
    // 0.1 s to arrive plus 0.9 s of waiting matches the splinter's 1.0 s flight, so the plate is
    // there at the landing and both leave together.
    dust_plate->runAction(Sequence::create(MoveTo::create(0.1f, at(plate.plateX, plate.plateY)),
                                           DelayTime::create(0.9f),
                                           MoveTo::create(0.5f, at(plate.plateX + 1200, plate.slideY))));
    // State 3 bars a second grab, which keeps the count below correct: the third splinter triggers
    // particle_method exactly once.
    splinter_state[i] = 3;
    splinter_grab = 0;
    if (splinters_removed == 3) particle_method(0);
}

// ---------------------------------------------------------------- pus remover

void Playarea1::buildPusRemover() {
    pus_remover = addSprite(this, "pus_remover1.png", 11, kParkedTool);
    pus_remover->setAnchorPoint({0.1f, 0.9f});
    pus_remover_grey = addSprite(this, "pus_remover_gray.png", 11, kParkedTool);
    pus_remover_tip = addSprite(this, "playarea_indicate.png", 11, kParkedTool);
    pus_remover_tip->setVisible(false);
    pus_mark = addSprite(this, "playarea_indicate.png", 0, kParkedTool);  // on the toe's pus
    pus_mark->setVisible(false);
}

void Playarea1::takeOutPusRemover() {
    pus_tool_state = 1;
    pus_remover->stopAllActions();
    // Contact leaves the remover on its third picture, so each take-out puts the first one back.
    pus_remover->setTexture("pus_remover1.png");
    pus_remover->setPosition(at(215, 108));
    pus_remover->runAction(quickJelly());
    const int toe = select_finger / 10;
    if (toe >= 1 && toe <= 5) {
        pus_remover_grey->setVisible(true);
        pus_remover_grey->setPosition(at(kPusGrey[toe - 1][0], kPusGrey[toe - 1][1]));
    }
}

// The pus keeps the opacity it has reached, so rubbing goes on from there after the next take-out.
void Playarea1::parkPusRemover() {
    pus_remover->stopAllActions();
    pus_remover->setPosition(kParkedTool);
    pus_remover_tip->setPosition(kParkedTool);
    pus_remover_grey->setPosition(kParkedTool);
}

// The tip is moved before the test, so contact is judged at the current finger position. A toe
// without pus just lets the remover follow the finger.
void Playarea1::pusRemoverMoved(const TouchPoints& p) {
    move_back_button_away();
    pus_remover_tip->setPosition(p.touch.x - sx * 70, p.touch.y - sy * 70);
    Sprite* toePus = pus[size_t(var_common)];
    if (!toePus || !meet(pus_mark, pus_remover_tip)) {
        pus_remover->setPosition(p.touch);
        return;
    }
    // In contact the remover sits on the pus for this move, whatever the toe.
    pus_remover->setTexture("pus_remover3.png");
    toePus->setTexture("pus_1_1.png");
    pus_remover->setPosition(at(kPusContactX, kPusContactY));
    // From a full 255, 53 contact moves of 2 bring the opacity to 149, and the next contact
    // finishes the job.
    if (toePus->getOpacity() <= 150) {
        // Gone: the other four copies jump away as drops.
        for (int toe = 1; toe <= 5; ++toe) {
            if (toe == var_common) continue;
            Sprite* drop = pus[size_t(toe)];
            // The drops start where the pus is, so this must happen before the pus itself is
            // parked below. Each lands at a random x and at -200, under the bottom edge.
            drop->setPosition(toePus->getPosition());
            drop->runAction(JumpTo::create(1.5f, at(float(eng::randomInt(0, 999)), -200),
                                           float(eng::randomInt(0, 579)) * sy, 1));
        }
        // With its mark gone, further rubbing finds no contact and the ending cannot run again.
        pus_mark->setPosition(kParkedTool);
        toePus->setPosition(kParkedProp);
        pus_removed = 2;
        return;
    }
    toePus->setOpacity(uint8_t(toePus->getOpacity() - 2));
    // The outline has done its work at the first contact; takeOutPusRemover shows it again.
    pus_remover_grey->setVisible(false);
}

void Playarea1::pusRemoverEnded(const TouchPoints&) {
    if (pus_tool_state != 1) return;
    pus_remover->runAction(MoveTo::create(0.3f, at(215, 108)));
    scheduleOnce(&Playarea1::hide_object, 0.2f);
}
