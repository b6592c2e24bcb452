// Every tool of the room used to completion on the big toe by real touches through the host: the
// ten treatment-room jobs are booked and the board shows their ten ticks.
#include "ToolFixture.h"
#include "game/cast/CompletionBoard.h"
#include "game/treatment_room/BandagePicker.h"

namespace treatment_room_test {
namespace {

TEST_F(ToolsTest, EveryToolToCompletionBooksTheTenJobs) {
    // Injection: the tip meets the target (the tip is 50 right of and 90 below the finger), snap,
    // then right-and-down strokes on the plunger.
    press(0);
    ASSERT_EQ(r->injection_state, 1);
    moves(Vec2(324, 708), 2);
    ASSERT_EQ(r->injection_state, 10);
    shot("injection_placed");
    host.up(0, Vec2(324, 708));
    host.down(0, world(r->injection_push_mark));
    ASSERT_EQ(r->injection_state, 2);
    Vec2 finger = world(r->injection_push_mark);
    for (int stroke = 0; stroke < 20 && r->injection_state == 2; ++stroke) {
        finger += Vec2(3, -5);
        host.move({{0, finger}});
    }
    EXPECT_EQ(r->injection_state, 3);
    shot("injection_pushed");
    host.up(0, finger);
    host.advance(1.8f);
    EXPECT_EQ(var_CB_injection, 1);

    // Water spray and dryer: their contact mark (250 right, 150 up) over the wet skin.
    const Vec2 wet = world(r->wet_skin);
    const Vec2 sprayAt = wet - Vec2(250, 150);
    press(1);
    moves(sprayAt, 52);
    EXPECT_EQ(r->wet_skin->getOpacity(), 255);
    shot("water_spray");
    lift(sprayAt);
    EXPECT_EQ(var_CB_spray, 1);
    press(2);
    moves(sprayAt, 52);
    EXPECT_EQ(r->wet_skin->getOpacity(), 0);
    shot("dryer");
    lift(sprayAt);
    EXPECT_EQ(var_CB_drayer, 1);

    // Germ remover: dock on a germ (the tip is 10 right of and 140 below the finger), tap it.
    for (int round = 0; round < 4 && r->germ_kills < 4; ++round) {
        int target = 0;
        while (r->germ_bursts[size_t(target)]->getPositionX() >= 10000) ++target;
        press(3);
        moves(world(r->germ_bursts[size_t(target)]) + Vec2(-10, 140), 2);
        ASSERT_EQ(r->germ_tool_state, 2) << "round " << round;
        shot("germ_remover_" + std::to_string(round));
        host.up(0, world(r->germ_remover));
        host.tap(world(r->germ_remover));
        host.advance(1.0f);
    }
    EXPECT_EQ(r->germ_kills, 4);
    EXPECT_EQ(var_CB_germspinch, 1);

    nextBunch();
    // Pus remover: its tip is 70 left of and below the finger.
    const Vec2 pusAt = world(r->pus_mark) + Vec2(70, 70);
    press(0);
    moves(pusAt, 60, Vec2(0, 0.5f));
    EXPECT_EQ(r->pus_removed, 2);
    shot("pus_remover");
    lift(pusAt);
    EXPECT_EQ(var_CB_pusremover, 1);

    // Cotton: over both blood drops (the cotton works in the leg layer).
    const Vec2 blood = (world(r->blood_drops[0]) + world(r->blood_drops[1])) * 0.5f;
    press(1);
    moves(blood, 60);
    EXPECT_EQ(r->blood_drops[0]->getOpacity(), 0);
    EXPECT_EQ(r->blood_drops[1]->getOpacity(), 0);
    shot("cotton");
    lift(blood);
    EXPECT_EQ(var_CB_cutton, 1);

    // Ice: rubbed on the swelling until it has shrunk away.
    const Vec2 swelling = world(r->swelling_marks[1]);
    press(2);
    moves(swelling, 40);
    shot("ice");
    moves(swelling, 60);
    lift(swelling);
    EXPECT_EQ(var_CB_ice, 1);

    // X-ray: out on the toe, a tap on its screen takes the picture.
    press(3);
    host.up(0, Vec2(kSlotX[3], 82));
    ASSERT_EQ(r->xray_state, 2);
    host.step(1);
    shot("xray");
    host.tap(world(r->xray_screen));
    host.advance(1.5f);
    EXPECT_EQ(var_CB_xray, 1);

    nextBunch();
    // Drug spray: the nozzle (85 right, 110 up) on the wound, low on the screen.
    const Vec2 wound = world(r->wound_mark);
    press(0);
    moves(wound - Vec2(85, 110), 2);
    EXPECT_EQ(var_CB_fingerspray, 1);
    shot("drug_spray");
    lift(wound - Vec2(85, 110));
    EXPECT_EQ(var_CB_fingerspray, 2);

    // Bandage: dragged onto the wound it sticks and the colour picker opens.
    press(1);
    moves(wound, 2);
    EXPECT_EQ(r->bandage_state, 2);
    ASSERT_NE(bend_phase1, nullptr);
    host.step(15);
    shot("bandage_picker");
    lift(wound);
    EXPECT_EQ(var_CB_bandage, 1);

    // The board shows the ten ticks: everything but the cream and the cast.
    bend_phase1->setVisible(false);
    host.tap(Vec2(698, 450));
    host.advance(1.6f);
    for (int row = 0; row < 12; ++row) {
        const bool secondRoom = row == 7 || row == 10;
        EXPECT_EQ(r->board().tick(row)->getOpacity(), secondRoom ? 0 : 255) << "row " << row;
    }
    shot("board");
}

}  // namespace
}  // namespace treatment_room_test
