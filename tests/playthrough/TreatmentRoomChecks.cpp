// The treatment room as the playthrough leaves it at each step: washed, dried, zoomed, every tool
// booked, the splinters and blue germs pulled off, the board ticked.
#include <gtest/gtest.h>

#include <set>

#include "Playthrough.h"

namespace playthrough {

namespace {

// The bandage's colour picker, a layer of its own over the room.
json picker(const json& dump) {
    for (const json& child : dump["scene"]["children"][0]["children"])
        if (child.value("class", "") == "bandage_class") return child;
    throw std::runtime_error("no bandage colour picker on the screen");
}

// Every node showing one of the pictures, in the order given.
std::vector<json> allOf(const json& dump, const std::vector<std::string>& pictures) {
    std::vector<json> found;
    for (const std::string& picture : pictures)
        for (json& node : nodesWithPicture(dump, picture)) found.push_back(std::move(node));
    return found;
}

bool offScreen(const json& node) {
    const json& box = node["box"];
    return box[0] >= 768 || box[1] >= 1024 || box[0].get<float>() + box[2].get<float>() <= 0 ||
           box[1].get<float>() + box[3].get<float>() <= 0;
}

// The celebrations so far: each booked job, and each set of splinters or blue germs cleared, leaves
// one star burst in the room.
size_t starBursts(const json& dump) {
    return nodesWithPicture(dump, "starsExplosion.plist").size();
}

// Where the syringe's body snaps to on each toe.
constexpr float kSyringeOnToe[5][2] = {{323, 709}, {241, 574}, {233, 564}, {341, 646}, {290, 557}};

}  // namespace

void checkTreatmentRoom(const Case& c, const PlayedRun& run) {
    const json room = run.dump("room");
    ASSERT_EQ(room["screen_class"], "Playarea1");
    EXPECT_EQ(room["state"]["var_leg_selection"], c.patient);
    EXPECT_EQ(room["state"]["var_first_visit"], 0);
    ASSERT_EQ(room["state"]["var_common"], c.toe) << "the seed no longer gives this toe";
    EXPECT_EQ(room["state"]["select_finger"], c.toe);
    EXPECT_EQ(nodeWithPicture(room, "view1_leg_clay.png")["opacity"], 255);

    // Washed: the clay is gone and the towel has come in from the right.
    const json washed = run.dump("washed");
    EXPECT_EQ(nodeWithPicture(washed, "view1_leg_clay.png")["opacity"], 0);
    EXPECT_NEAR(box(nodeWithPicture(washed, "view1_towel.png")).getMidX(), 600, 2);

    // Dried: every drop is gone and the zoom button is out.
    const json dried = run.dump("dried");
    const std::vector<json> drops = nodesWithPicture(dried, "view1_water_drop.png");
    ASSERT_EQ(drops.size(), 20u);
    for (const json& drop : drops) EXPECT_FALSE(drop["visible"].get<bool>());
    const json zoomButton = nodeWithPicture(dried, "first_to_zoom_view.png");
    EXPECT_NEAR(box(zoomButton).getMidX(), 627, 20);
    EXPECT_NEAR(box(zoomButton).getMidY(), 97, 20);

    // Zoomed onto the toe: the working value is ten times the toe, and the kit is out.
    const json zoomed = run.dump("zoomed");
    EXPECT_EQ(zoomed["state"]["select_finger"], 10 * c.toe);
    EXPECT_EQ(zoomed["state"]["var_common"], c.toe);
    EXPECT_GE(box(nodeWithPicture(zoomed, "first_to_zoom_view.png")).getMidX(), 5000);

    // The injection snaps onto the toe where the needle met its mark (its grey guide goes), the
    // plunger pushed down books it, and the syringe fades away.
    const json placed = run.dump("injection_placed");
    const json syringe = nodeWithPicture(placed, "injection_part1.png");
    EXPECT_NEAR(syringe["x"].get<float>(), kSyringeOnToe[c.toe - 1][0], 1);
    EXPECT_NEAR(syringe["y"].get<float>(), kSyringeOnToe[c.toe - 1][1], 1);
    EXPECT_FALSE(nodeWithPicture(placed, "injection_gray_hint.png")["visible"].get<bool>());
    EXPECT_EQ(placed["state"]["var_CB_injection"], 0);
    const json injection = run.dump("injection");
    EXPECT_EQ(injection["state"]["var_CB_injection"], 1);
    for (const char* part : {"injection_part1.png", "injection_part2.png", "injection_part3.png"})
        EXPECT_EQ(nodeWithPicture(injection, part)["opacity"], 0) << part;
    EXPECT_EQ(starBursts(injection), starBursts(placed) + 1);

    // The water spray soaks the toe and is booked; the dryer dries it and is booked.
    const json spray = run.dump("spray");
    EXPECT_EQ(spray["state"]["var_CB_spray"], 1);
    EXPECT_EQ(spray["state"]["var_CB_drayer"], 0);
    const json dryer = run.dump("dryer");
    EXPECT_EQ(dryer["state"]["var_CB_drayer"], 1);

    // The board opens full size with ticks for exactly those three rows (the first three), and folds
    // back.
    expectBoard(run.dump("board"), {"var_CB_injection", "var_CB_spray", "var_CB_drayer"});
    const json closed = run.dump("board_closed");
    EXPECT_FLOAT_EQ(nodeWithPicture(closed, "NB_pad.png")["scaleX"].get<float>(), 0.f);

    // The germ remover, docked and tapped four times, bursts the four germs and is booked.
    const json germs = run.dump("germ_remover");
    EXPECT_EQ(germs["state"]["var_CB_germspinch"], 1);
    // Their pictures are four of "gume_1.png" to "gume_6.png", drawn at random.
    const std::vector<json> smallGerms =
        allOf(germs, {"gume_1.png", "gume_2.png", "gume_3.png", "gume_4.png", "gume_5.png", "gume_6.png"});
    ASSERT_EQ(smallGerms.size(), 4u);
    for (const json& germ : smallGerms) EXPECT_FALSE(germ["visible"].get<bool>()) << germ["picture"];
    EXPECT_GE(nodeWithPicture(germs, "germs_remover.png")["x"].get<float>(), 10000);

    // The pus remover rubs the pus away: the toe's pus is gone, four drops jump away from it, and the
    // job is booked.
    const json pus = run.dump("pus_remover");
    EXPECT_EQ(pus["state"]["var_CB_pusremover"], 1);
    EXPECT_TRUE(offScreen(nodeWithPicture(pus, "pus_1_1.png")));
    const std::vector<json> pusDrops = nodesWithPicture(pus, "pus_" + std::to_string(c.toe) + ".png");
    EXPECT_EQ(pusDrops.size(), 4u);
    for (const json& drop : pusDrops) EXPECT_EQ(drop["actions"], 1) << drop["box"];

    // The three splinters, pulled out by hand, have gone with the dust plate, their skins flat again;
    // the stars burst once for them. No job is booked for them.
    const json splinters = run.dump("splinters");
    const std::vector<json> forks = nodesWithPicture(splinters, "playarea_fork.png");
    ASSERT_EQ(forks.size(), 3u);
    for (const json& fork : forks) EXPECT_TRUE(offScreen(fork)) << fork["box"];
    for (const json& skin : nodesWithPicture(splinters, "playarea_fork_skin.png"))
        EXPECT_EQ(skin["scaleY"], 0);
    EXPECT_EQ(starBursts(splinters), starBursts(pus) + 1);
    for (const BoardRow& row : kBoardRows)
        EXPECT_EQ(splinters["state"][row.flag], pus["state"][row.flag]) << row.flag;

    // The three blue germs, pulled off by hand, likewise; the stars burst once for them.
    const json blue = run.dump("blue_germs");
    const std::vector<json> blueGerms = allOf(blue, {"new_blue_germ_1.png", "new_blue_germ_2.png"});
    ASSERT_EQ(blueGerms.size(), 3u);
    for (const json& germ : blueGerms) EXPECT_TRUE(offScreen(germ)) << germ["box"];
    EXPECT_EQ(starBursts(blue), starBursts(splinters) + 1);
    for (const BoardRow& row : kBoardRows)
        EXPECT_EQ(blue["state"][row.flag], splinters["state"][row.flag]) << row.flag;

    // The cotton takes both blood drops away and the ice the swelling; both are booked.
    EXPECT_EQ(run.dump("cotton")["state"]["var_CB_cutton"], 1);
    EXPECT_EQ(run.dump("ice")["state"]["var_CB_ice"], 1);

    // The x-ray out: its viewer is wholly seen, with no kit button and no star of an earlier
    // celebration drawn over its picture. The lower part of the picture (down where the kit row is,
    // below the crack's red ring) shows only the x-ray's blues and whites.
    const json viewer = nodeWithPicture(run.dump("xray_out"), "xray_v2_copy.png");
    const Shot viewed(run, "xray_out");
    const json& frame = viewer["box"];
    const float left = frame[0].get<float>() + 0.15f * frame[2].get<float>();
    const float right = frame[0].get<float>() + 0.85f * frame[2].get<float>();
    const float bottom = frame[1].get<float>() + 0.08f * frame[3].get<float>();
    const float top = frame[1].get<float>() + 0.45f * frame[3].get<float>();
    int foreign = 0;
    for (float y = bottom; y < top; y += 4)
        for (float x = left; x < right; x += 4) {
            const Rgb seen = viewed.at(x, y);
            foreign += seen[0] > seen[2] + 40;  // reddish or yellowish: not the x-ray's picture
        }
    EXPECT_EQ(foreign, 0) << "something is drawn over the x-ray viewer";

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

    // With the whole room done the board ticks every row the room books, the second room's cream
    // and cast not yet.
    std::set<std::string> booked;
    for (const BoardRow& row : kBoardRows) booked.insert(row.flag);
    booked.erase("var_CB_cream");
    booked.erase("var_CB_plaster");
    expectBoard(run.dump("board_done"), booked);
}

}  // namespace playthrough
