// The treatment room as the playthrough leaves it at each step: washed, dried, zoomed, every tool
// booked, the board ticked.
#include <gtest/gtest.h>

#include "Playthrough.h"

namespace playthrough {

namespace {

// The bandage's colour picker, a layer of its own over the room.
json picker(const json& dump) {
    for (const json& child : dump["scene"]["children"][0]["children"])
        if (child.value("class", "") == "bandage_class") return child;
    throw std::runtime_error("no bandage colour picker on the screen");
}

}  // namespace

void checkTreatmentRoom(const Case& c, const PlayedRun& run) {
    const json room = run.dump("room");
    ASSERT_EQ(room["screen_class"], "Playarea1");
    EXPECT_EQ(room["state"]["var_leg_selection"], c.patient);
    EXPECT_EQ(room["state"]["var_first_visit"], 0);
    ASSERT_EQ(room["state"]["var_common"], c.toe) << "the seed no longer gives this toe";
    EXPECT_EQ(room["state"]["select_finger"], c.toe);
    EXPECT_EQ(one(room, "view1_leg_clay.png")["opacity"], 255);

    // Washed: the clay is gone and the towel has come in from the right.
    const json washed = run.dump("washed");
    EXPECT_EQ(one(washed, "view1_leg_clay.png")["opacity"], 0);
    EXPECT_NEAR(centreX(one(washed, "view1_towel.png")), 600, 2);

    // Dried: every drop is gone and the zoom button is out.
    const json dried = run.dump("dried");
    std::vector<json> drops;
    find(dried["scene"], "view1_water_drop.png", &drops);
    ASSERT_EQ(drops.size(), 20u);
    for (const json& drop : drops) EXPECT_FALSE(drop["visible"].get<bool>());
    const json zoomButton = one(dried, "first_to_zoom_view.png");
    EXPECT_NEAR(centreX(zoomButton), 627, 20);
    EXPECT_NEAR(centreY(zoomButton), 97, 20);

    // Zoomed onto the toe: the working value is ten times the toe, and the kit is out.
    const json zoomed = run.dump("zoomed");
    EXPECT_EQ(zoomed["state"]["select_finger"], 10 * c.toe);
    EXPECT_EQ(zoomed["state"]["var_common"], c.toe);
    EXPECT_GE(centreX(one(zoomed, "first_to_zoom_view.png")), 5000);

    // The water spray soaks the toe and is booked; the dryer dries it and is booked.
    const json spray = run.dump("spray");
    EXPECT_EQ(spray["state"]["var_CB_spray"], 1);
    EXPECT_EQ(spray["state"]["var_CB_drayer"], 0);
    const json dryer = run.dump("dryer");
    EXPECT_EQ(dryer["state"]["var_CB_drayer"], 1);

    // The board opens full size with ticks for exactly those two rows (the second and third), and
    // folds back.
    const json board = run.dump("board");
    EXPECT_EQ(board["screen_class"], "Playarea1");
    EXPECT_FLOAT_EQ(one(board, "NB_pad.png")["scaleX"].get<float>(), 1.f);
    std::vector<json> ticks;
    find(board["scene"], "NB_right.png", &ticks);
    ASSERT_EQ(ticks.size(), 12u);
    for (size_t row = 0; row < ticks.size(); ++row) {
        if (row == 1 || row == 2)
            EXPECT_GT(ticks[row]["opacity"], 0) << "row " << row + 1;
        else
            EXPECT_EQ(ticks[row]["opacity"], 0) << "row " << row + 1;
    }
    const json closed = run.dump("board_closed");
    EXPECT_FLOAT_EQ(one(closed, "NB_pad.png")["scaleX"].get<float>(), 0.f);

    // The cotton takes both blood drops away and the ice the swelling; both are booked.
    EXPECT_EQ(run.dump("cotton")["state"]["var_CB_cutton"], 1);
    EXPECT_EQ(run.dump("ice")["state"]["var_CB_ice"], 1);

    // The x-ray's picture, taken on the toe's own screen, is booked.
    const json xray = run.dump("xray");
    EXPECT_EQ(xray["screen_class"], "Playarea1");
    EXPECT_EQ(xray["state"]["var_CB_xray"], 1);

    // The drug spray marks its job at the first touch of the wound and is booked when let go; the
    // bandage sticks, is booked, and its colour picker folds away with its close button.
    EXPECT_EQ(run.dump("drug_spray")["state"]["var_CB_fingerspray"], 2);
    const json bandage = run.dump("bandage");
    EXPECT_EQ(bandage["state"]["var_CB_bandage"], 1);
    EXPECT_TRUE(picker(bandage)["visible"].get<bool>());
    EXPECT_FALSE(picker(run.dump("bandage_closed"))["visible"].get<bool>());
}

}  // namespace playthrough
