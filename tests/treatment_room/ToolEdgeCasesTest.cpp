// The tools' edge cases that can hide a real fault, one tool group after another.
#include <nlohmann/json.hpp>

#include "ToolFixture.h"
#include "game/treatment_room/BandagePicker.h"

namespace treatment_room_test {
namespace {

int starBursts(const json& d) {
    return countPictures(d["scene"], "starsExplosion.plist");
}

TEST_F(ToolsTest, OnlyRightAndDownStrokesOnThePlungerPushAndLiftingKeepsTheSyringe) {
    press(0);
    moves(Vec2(324, 708), 2);
    host.up(0, Vec2(324, 708));
    Vec2 finger = world(r->injection_push_mark);
    host.down(0, finger);
    ASSERT_EQ(r->injection_state, 2);
    const Vec2 plunger = r->injection_plunger->getPosition();
    for (Vec2 stroke : {Vec2(-3, -5), Vec2(3, 5), Vec2(-3, 5), Vec2(0, -5)}) {
        finger += stroke;
        host.move({{0, finger}});
    }
    host.move({{0, Vec2(700, 100)}});  // right and down, but off the plunger
    EXPECT_EQ(r->injection_plunger->getPosition(), plunger);

    finger = world(r->injection_push_mark);
    host.move({{0, finger}});
    for (int stroke = 0; stroke < 3; ++stroke) host.move({{0, finger += Vec2(3, -5)}});
    EXPECT_EQ(r->injection_plunger->getPosition(), plunger + Vec2(9, -15));
    host.up(0, finger);
    host.advance(0.5f);
    EXPECT_EQ(r->injection_state, 2);  // still on the toe, the plunger where it stopped
    EXPECT_EQ(r->injection_plunger->getPosition(), plunger + Vec2(9, -15));
    host.down(0, world(r->injection_push_mark));
    EXPECT_EQ(r->injection_state, 2);
}

TEST_F(ToolsTest, TheSprayWorksLeftOf572AndFinishesOnlyFullyWet) {
    const Vec2 sprayAt = world(r->wet_skin) - Vec2(250, 150);
    press(1);
    host.move({{0, Vec2(572, sprayAt.y)}});
    EXPECT_EQ(r->water_spray->getPosition(), Vec2(340, 189));
    EXPECT_EQ(r->wet_skin->getOpacity(), 2);
    moves(sprayAt, 50);
    EXPECT_EQ(r->wet_skin->getOpacity(), 252);
    lift(sprayAt);
    EXPECT_EQ(var_CB_spray, 0);
    EXPECT_EQ(r->spray_state, 0);
    press(1);
    moves(sprayAt, 1);
    EXPECT_EQ(r->wet_skin->getOpacity(), 255);
    lift(sprayAt);
    EXPECT_EQ(var_CB_spray, 1);
}

TEST_F(ToolsTest, DryingBeforeSprayingBooksTheDryer) {
    press(2);
    moves(world(r->wet_skin) - Vec2(250, 150), 1);
    EXPECT_EQ(r->wet_skin->getOpacity(), 0);
    lift(Vec2(300, 300));
    EXPECT_EQ(var_CB_drayer, 1);
}

TEST_F(ToolsTest, AToolPutBackUnusedLeavesNoSoundDueForTheNextTool) {
    // The spray's sound is due until its first move; put back without one, the dryer still hums.
    const int showers = countStarted(dump(), "first_view_shower.m4a");
    press(1);
    lift(Vec2(kSlotX[1], 82));
    press(2);
    const json d = dump();
    EXPECT_EQ(countStarted(d, "dryer_sound.m4a"), 1);
    EXPECT_EQ(countStarted(d, "first_view_shower.m4a"), showers);
    lift(Vec2(kSlotX[2], 82));
}

TEST_F(ToolsTest, DirtWashedNearlyAwayStaysAwayWhenTheSkinIsDriedAndWettedAgain) {
    const Vec2 sprayAt = world(r->wet_skin) - Vec2(250, 150);
    eng::Sprite* dirt = r->dusts[1];
    press(1);
    moves(sprayAt, 40);
    lift(sprayAt);
    ASSERT_EQ(int(dirt->getOpacity()), 55);
    press(2);
    moves(sprayAt, 45);
    lift(sprayAt);
    press(1);
    moves(sprayAt, 20);
    EXPECT_EQ(int(dirt->getOpacity()), 0);
}

TEST_F(ToolsTest, RubbingOnlyTheWoundCleansItButNeverFinishesTheCotton) {
    const Vec2 wound = world(r->injuries[1]);
    nextBunch();
    press(1);
    moves(wound + Vec2(0, 40), 40);
    EXPECT_EQ(r->injuries[1]->getOpacity(), 254);
    EXPECT_TRUE(endsWith(r->injuries[1]->getPictureName(), "injury_1_1.png"));
    moves(wound + Vec2(0, 40), 5);
    EXPECT_EQ(r->injuries[1]->getOpacity(), 254);  // the cleaned wound stays
    lift(wound);
    EXPECT_EQ(var_CB_cutton, 0);
}

TEST_F(ToolsTest, ATapWithTheTipBetweenTwoGermsBurstsBoth) {
    // The two germs nearest each other (the germs stand around the nail, so not every pair is close).
    size_t a = 0, b = 1;
    for (size_t i = 0; i < r->germ_bursts.size(); ++i)
        for (size_t j = i + 1; j < r->germ_bursts.size(); ++j)
            if (world(r->germ_bursts[i]).distance(world(r->germ_bursts[j])) <
                world(r->germ_bursts[a]).distance(world(r->germ_bursts[b])))
                a = i, b = j;
    const Vec2 between = (world(r->germ_bursts[a]) + world(r->germ_bursts[b])) * 0.5f;
    press(3);
    moves(between + Vec2(-10, 140), 2);
    ASSERT_EQ(r->germ_tool_state, 2);
    host.up(0, world(r->germ_remover));
    host.tap(world(r->germ_remover));
    EXPECT_EQ(r->germ_kills, 2);
    EXPECT_FALSE(r->germs[a]->isVisible());
    EXPECT_FALSE(r->germs[b]->isVisible());
    host.advance(1.0f);
    EXPECT_EQ(var_CB_germspinch, 0);  // four are needed
    EXPECT_EQ(r->germ_tool_state, 0);
}

TEST_F(ToolsTest, ASplinterComesOutOnlyWhenPulledUpFarEnough) {
    eng::Sprite* splinter = r->splinters[1];
    const Vec2 grab = centre(splinter);
    host.down(0, grab);
    ASSERT_EQ(r->pull_mode, 1);
    host.move({{0, grab + Vec2(0, -120)}});  // down
    host.move({{0, grab + Vec2(150, 0)}});   // sideways
    EXPECT_EQ(r->splinter_state[1], 1);
    EXPECT_NEAR(r->splinter_skins[1]->getScaleY(), 0.6f, 1e-4);
    host.up(0, grab + Vec2(150, 0));
    host.advance(0.3f);
    EXPECT_EQ(r->splinter_state[1], 0);

    // 60 S in the leg layer is 60 × 1.3 on the zoomed screen.
    host.down(0, grab);
    host.move({{0, grab + Vec2(0, 60 * 1.3f + 1)}});
    EXPECT_EQ(r->splinter_state[1], 2);
    const json d = dump();
    EXPECT_EQ(countStarted(d, "fork_remove.m4a"), 1);
    EXPECT_EQ(countStarted(d, "Thank_You.mp3"), 1);
    host.up(0, grab + Vec2(0, 80));
    EXPECT_EQ(r->splinter_state[1], 3);
    EXPECT_EQ(r->splinters_removed, 1);
}

TEST_F(ToolsTest, ASplinterOnItsWayToTheDustPlateCannotBeGrabbedAgain) {
    // Caught again in flight, it would be counted twice (the stars bursting with a splinter still
    // in the toe), or, let go unpulled, stop in the air as if back in the toe.
    const Vec2 grab = centre(r->splinters[1]);
    host.down(0, grab);
    host.move({{0, grab + Vec2(0, 100)}});
    host.up(0, grab + Vec2(0, 100));
    ASSERT_EQ(r->splinter_state[1], 3);
    for (const float pull : {100.f, 10.f}) {  // out again, or let go on the toe
        host.step(6);
        const Vec2 inFlight = centre(r->splinters[1]);
        host.down(0, inFlight);
        EXPECT_EQ(r->splinter_grab, 0);
        host.move({{0, inFlight + Vec2(0, pull)}});
        host.up(0, inFlight + Vec2(0, pull));
        EXPECT_EQ(r->splinter_state[1], 3);
        EXPECT_EQ(r->splinters_removed, 1);
    }
    host.advance(2.0f);
    EXPECT_GE(centre(r->splinters[1]).x, 768);  // gone off with the dust plate
}

TEST_F(ToolsTest, ABlueGermSpringsBackUnlessPulledFarAndAGoneOneStaysGone) {
    // A point of blue germ 2 that no splinter covers (leg layer units, the germ stands on it).
    const Vec2 grab = r->leg_layer->convertToWorldSpace(r->blue_germs[1]->getPosition() + Vec2(0, 8));
    host.down(0, grab);
    ASSERT_EQ(r->pull_mode, 2);
    ASSERT_EQ(r->blue_germ_state[1], 1);
    host.move({{0, grab + Vec2(0, 100)}});  // about 77 S in the leg layer: stretched, still on
    EXPECT_EQ(r->blue_germ_state[1], 1);
    host.up(0, grab + Vec2(0, 100));
    EXPECT_EQ(r->blue_germ_state[1], 0);
    EXPECT_EQ(r->blue_germ_grab, 0);
    EXPECT_NE(r->blue_germ_blink[1], nullptr);  // blinking again
    host.advance(0.4f);

    host.down(0, grab);
    host.move({{0, grab + Vec2(0, 200 * 1.3f)}});  // 200 S: off the toe
    EXPECT_EQ(r->blue_germ_state[1], 2);
    host.up(0, grab + Vec2(0, 260));
    EXPECT_EQ(r->blue_germ_state[1], 3);
    EXPECT_EQ(r->blue_germs_collected, 1);
    host.advance(2.0f);
    host.down(0, centre(r->blue_germs[1]));
    EXPECT_EQ(r->blue_germ_grab, 0);
    host.up(0, centre(r->blue_germs[1]));
}

TEST_F(ToolsTest, ThePusIsGoneOnThe54thContactMove) {
    nextBunch();
    const Vec2 pusAt = world(r->pus_mark) + Vec2(70, 70);
    press(0);
    moves(pusAt, 53, Vec2(0, 0.5f));
    EXPECT_EQ(r->pus[1]->getOpacity(), 149);
    EXPECT_EQ(r->pus_removed, 0);
    EXPECT_EQ(r->pus_remover->getPosition(), Vec2(403, 731));  // sits on the pus while in contact
    moves(pusAt, 1);
    EXPECT_EQ(r->pus_removed, 2);
    lift(pusAt);
    EXPECT_EQ(var_CB_pusremover, 1);

    // Taken out again, the remover shows its grey outline on the toe as every time.
    press(0);
    EXPECT_TRUE(r->pus_remover_grey->isVisible());
    EXPECT_EQ(r->pus_remover_grey->getPosition(), Vec2(403, 731));
    lift(Vec2(kSlotX[0], 82));

    // The pus removed earlier must not take the turn of the next tool: the cotton still books.
    const Vec2 blood = (world(r->blood_drops[0]) + world(r->blood_drops[1])) * 0.5f;
    press(1);
    moves(blood, 60);
    lift(blood);
    EXPECT_EQ(var_CB_cutton, 1);
}

TEST_F(ToolsTest, IceLiftedEarlyKeepsTheSmallerSwelling) {
    nextBunch();
    const Vec2 swelling = world(r->swelling_marks[1]);
    const float start = r->swellings[1]->getScaleY();
    press(2);
    moves(swelling, 10);
    lift(swelling);
    EXPECT_EQ(var_CB_ice, 0);
    EXPECT_NEAR(r->swellings[1]->getScaleY(), start - 0.1f, 1e-4);
}

TEST_F(ToolsTest, TheXrayTakesAPictureOnlyOnItsScreenAndEveryPictureIsCelebrated) {
    nextBunch();
    press(3);
    host.up(0, Vec2(kSlotX[3], 82));
    ASSERT_EQ(r->xray_state, 2);
    host.tap(Vec2(60, 700));
    host.advance(1.5f);
    EXPECT_EQ(r->xray_state, 2);
    EXPECT_EQ(var_CB_xray, 0);

    int bursts = starBursts(dump());
    for (int picture = 0; picture < 2; ++picture) {
        if (picture == 1) {
            press(3);
            host.up(0, Vec2(kSlotX[3], 82));
        }
        host.tap(world(r->xray_screen));
        if (picture == 1) {
            // A second tap while the picture is being taken is the same picture.
            host.advance(0.5f);
            host.tap(world(r->xray_screen));
            host.advance(1.5f);
        }
        host.advance(1.6f);
        EXPECT_EQ(var_CB_xray, 1);
        EXPECT_EQ(r->xray_state, 0);
        EXPECT_EQ(starBursts(dump()), ++bursts) << "picture " << picture;
    }
}

TEST_F(ToolsTest, TheDrugSprayMistsOnlyLowOnTheScreen) {
    nextBunch();
    nextBunch();
    press(0);
    host.move({{0, Vec2(300, 600)}});
    EXPECT_FALSE(r->drug_mist->isVisible());
    host.move({{0, Vec2(300, 420)}});
    EXPECT_TRUE(r->drug_mist->isVisible());
}

TEST_F(ToolsTest, OneSprayOnTheWoundIsEnoughAndASecondIsNotCelebrated) {
    nextBunch();
    nextBunch();
    const Vec2 sprayAt = world(r->wound_mark) - Vec2(85, 110);
    for (int round = 0; round < 2; ++round) {
        press(0);
        moves(sprayAt, 2);
        lift(sprayAt);
        EXPECT_EQ(var_CB_fingerspray, 2) << "round " << round;
        EXPECT_TRUE(endsWith(r->red_injuries[1]->getPictureName(), "white_injury.png"));
    }
    EXPECT_EQ(starBursts(dump()), 1);
}

TEST_F(ToolsTest, TheBandageIsBookedBeforeAColourAndTakesTheColourChosen) {
    nextBunch();
    nextBunch();
    const Vec2 wound = world(r->wound_mark);
    press(1);
    moves(wound, 2);
    ASSERT_EQ(r->bandage_state, 2);
    lift(wound);
    EXPECT_EQ(var_CB_bandage, 1);
    ASSERT_NE(bend_phase1, nullptr);

    host.advance(0.3f);        // the colours have grown in
    host.tap(Vec2(255, 400));  // colour 7
    EXPECT_EQ(Bandaid_Color_Tag, 7);
    host.advance(0.4f);
    EXPECT_TRUE(endsWith(r->bandage_on_toe->getPictureName(), "bandage_on_leg_1.png"));
    host.advance(0.3f);
    EXPECT_FALSE(bend_phase1->isVisible());
    EXPECT_TRUE(endsWith(r->bandage_on_toe->getPictureName(), "bandage_on_leg_7.png"));
    Bandaid_Color_Tag = 1;

    // The picker's back key leaves the room for the main screen, hidden or not.
    host.keyBack();
    waitForScreen("MainScreen");
}

}  // namespace
}  // namespace treatment_room_test
