// Whole-game playthroughs: the real `korvalin` runs a script of steps (steps/*.txt) headless with a
// seed that picks the injured toe, and the dumps it writes at the key moments are checked here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Case {
    int patient;
    int toe;
    unsigned seed;     // a seed whose random draws give this toe
    bool secondVisit;  // toes 3 to 5 come only after the first visit (which always gets 1 or 2)
};

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return "patient" + std::to_string(info.param.patient) + "_toe" + std::to_string(info.param.toe);
}

// Every node whose picture is `picture`, in drawing order.
void find(const json& node, const std::string& picture, std::vector<json>* out) {
    if (node.value("picture", json()) == picture) out->push_back(node);
    if (node.contains("children"))
        for (const json& child : node["children"]) find(child, picture, out);
}

json one(const json& dump, const std::string& picture) {
    std::vector<json> found;
    find(dump["scene"], picture, &found);
    if (found.empty()) throw std::runtime_error("no " + picture + " on the screen");
    return found.front();
}

// The bandage's colour picker, a layer of its own over the room.
json picker(const json& dump) {
    for (const json& child : dump["scene"]["children"][0]["children"])
        if (child.value("class", "") == "bandage_class") return child;
    throw std::runtime_error("no bandage colour picker on the screen");
}

float centreX(const json& node) {
    return node["box"][0].get<float>() + node["box"][2].get<float>() / 2;
}
float centreY(const json& node) {
    return node["box"][1].get<float>() + node["box"][3].get<float>() / 2;
}

int journalCount(const json& dump, const std::string& operation) {
    int n = 0;
    for (const json& entry : dump["journal"]) n += entry["operation"] == operation;
    return n;
}

const char* const kFlags[] = {"var_CB_injection",   "var_CB_spray",   "var_CB_drayer", "var_CB_germspinch",
                              "var_CB_pusremover",  "var_CB_cutton",  "var_CB_ice",    "var_CB_xray",
                              "var_CB_fingerspray", "var_CB_bandage", "var_CB_cream",  "var_CB_plaster"};

class Playthrough : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        const Case& c = GetParam();
        dir = fs::temp_directory_path() /
              ("korvalin-playthrough-" + caseName({c, 0}) + "-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string script = std::string(PLAYTHROUGH_DIR) + "/" +
                                   (c.secondVisit ? "second_visit_patient" : "first_visit_patient") +
                                   std::to_string(c.patient) + ".txt";
        // A small surface: the design frame and the game are the same at any size, the run is quicker.
        const std::string command =
            "cd '" + dir.string() + "' && '" KORVALIN_EXE "' --headless --size 192x256" + " --seed " +
            std::to_string(c.seed) + " --data-dir data --script '" + script + "' > log.txt 2>&1";
        status = std::system(command.c_str());
    }

    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }

    json dump(const std::string& name) const {
        std::ifstream in(dir / "out" / (name + ".json"));
        if (!in)
            throw std::runtime_error("no dump " + name + ".json (see " + (dir / "log.txt").string() + ")");
        return json::parse(in);
    }

    fs::path dir;
    int status = -1;
};

TEST_P(Playthrough, FromTheSplashThroughBothRoomsAndTheStudioBackHome) {
    const Case& c = GetParam();
    ASSERT_EQ(status, 0) << "the run failed; see " << (dir / "log.txt");

    EXPECT_EQ(dump("splash")["screen_class"], "SplashScreen");
    const json main = dump("main");
    EXPECT_EQ(main["screen_class"], "MainScreen");
    EXPECT_EQ(journalCount(main, "sendScreen"), 1);

    const json selection = dump("selection");
    EXPECT_EQ(selection["screen_class"], "Level_Screen");
    for (const char* flag : kFlags) EXPECT_EQ(selection["state"][flag], 0) << flag;

    if (c.patient == 4) {
        // The locked leg asked for the video and was paid at once.
        const json reward = dump("reward");
        EXPECT_EQ(journalCount(reward, "showVideoAd"), 1);
        EXPECT_EQ(reward["store"]["TempItem"], "item1");
    }
    if (c.secondVisit) {
        const json back = dump("back");
        EXPECT_EQ(back["screen_class"], "Level_Screen");
        EXPECT_GE(journalCount(back, "ShowFullScreenAd"), 1);
    }

    const json room = dump("room");
    ASSERT_EQ(room["screen_class"], "Playarea1");
    EXPECT_EQ(room["state"]["var_leg_selection"], c.patient);
    EXPECT_EQ(room["state"]["var_first_visit"], 0);
    ASSERT_EQ(room["state"]["var_common"], c.toe) << "the seed no longer gives this toe";
    EXPECT_EQ(room["state"]["select_finger"], c.toe);
    EXPECT_EQ(one(room, "view1_leg_clay.png")["opacity"], 255);

    // Washed: the clay is gone and the towel has come in from the right.
    const json washed = dump("washed");
    EXPECT_EQ(one(washed, "view1_leg_clay.png")["opacity"], 0);
    EXPECT_NEAR(centreX(one(washed, "view1_towel.png")), 600, 2);

    // Dried: every drop is gone and the zoom button is out.
    const json dried = dump("dried");
    std::vector<json> drops;
    find(dried["scene"], "view1_water_drop.png", &drops);
    ASSERT_EQ(drops.size(), 20u);
    for (const json& drop : drops) EXPECT_FALSE(drop["visible"].get<bool>());
    const json zoomButton = one(dried, "first_to_zoom_view.png");
    EXPECT_NEAR(centreX(zoomButton), 627, 20);
    EXPECT_NEAR(centreY(zoomButton), 97, 20);

    // Zoomed onto the toe: the working value is ten times the toe, and the kit is out.
    const json zoomed = dump("zoomed");
    EXPECT_EQ(zoomed["state"]["select_finger"], 10 * c.toe);
    EXPECT_EQ(zoomed["state"]["var_common"], c.toe);
    EXPECT_GE(centreX(one(zoomed, "first_to_zoom_view.png")), 5000);

    // The water spray soaks the toe and is booked; the dryer dries it and is booked.
    const json spray = dump("spray");
    EXPECT_EQ(spray["state"]["var_CB_spray"], 1);
    EXPECT_EQ(spray["state"]["var_CB_drayer"], 0);
    const json dryer = dump("dryer");
    EXPECT_EQ(dryer["state"]["var_CB_drayer"], 1);

    // The board opens full size with ticks for exactly those two rows (the second and third), and
    // folds back.
    const json board = dump("board");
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
    const json closed = dump("board_closed");
    EXPECT_FLOAT_EQ(one(closed, "NB_pad.png")["scaleX"].get<float>(), 0.f);

    // The cotton takes both blood drops away and the ice the swelling; both are booked.
    EXPECT_EQ(dump("cotton")["state"]["var_CB_cutton"], 1);
    EXPECT_EQ(dump("ice")["state"]["var_CB_ice"], 1);

    // The x-ray's picture, taken on the toe's own screen, is booked.
    const json xray = dump("xray");
    EXPECT_EQ(xray["screen_class"], "Playarea1");
    EXPECT_EQ(xray["state"]["var_CB_xray"], 1);

    // The drug spray marks its job at the first touch of the wound and is booked when let go; the
    // bandage sticks, is booked, and its colour picker folds away with its close button.
    EXPECT_EQ(dump("drug_spray")["state"]["var_CB_fingerspray"], 2);
    const json bandage = dump("bandage");
    EXPECT_EQ(bandage["state"]["var_CB_bandage"], 1);
    EXPECT_TRUE(picker(bandage)["visible"].get<bool>());
    EXPECT_FALSE(picker(dump("bandage_closed"))["visible"].get<bool>());

    // The kit's fourth press after the zoom: the second play area on the same toe.
    const json second = dump("second_room");
    ASSERT_EQ(second["screen_class"], "Playarea2");
    EXPECT_EQ(second["state"]["select_finger"], 10 * c.toe);
    EXPECT_EQ(second["state"]["var_common"], c.toe);
    EXPECT_EQ(second["state"]["var_leg_selection"], c.patient);

    // The cream, spread by the cotton, is booked (as done in this room), and so is the cast on the
    // broken nail.
    EXPECT_EQ(dump("cream")["state"]["var_CB_cream"], 2);
    const json cast = dump("cast");
    EXPECT_EQ(cast["state"]["var_CB_plaster"], 1);

    // The paint button saved the room's picture and opened the studio on it.
    const json studio = dump("studio");
    ASSERT_EQ(studio["screen_class"], "Design");
    EXPECT_TRUE(fs::is_regular_file(dir / "data" / "Image_Save1.png"));

    // A sticker placed on the picture, then cleared away (moved far off, not removed).
    const auto stickers = [](const json& d) {
        std::vector<json> placed;
        std::function<void(const json&)> walk = [&](const json& node) {
            if (node.value("tag", -1) >= 999999) placed.push_back(node);
            if (node.contains("children"))
                for (const json& child : node["children"]) walk(child);
        };
        walk(d["scene"]);
        return placed;
    };
    const auto placed = stickers(dump("studio_sticker"));
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_LT(centreX(placed[0]), 768);
    const auto cleared = stickers(dump("studio_cleared"));
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_GT(centreX(cleared[0]), 1e7);

    EXPECT_EQ(dump("home")["screen_class"], "MainScreen");
}

// Seeds found by playing: with the same steps they give the named toe.
INSTANTIATE_TEST_SUITE_P(EveryPatientAndToe, Playthrough,
                         ::testing::Values(Case{1, 1, 2, false}, Case{1, 2, 1, false}, Case{1, 3, 2, true},
                                           Case{1, 4, 3, true}, Case{1, 5, 1, true}, Case{2, 1, 2, false},
                                           Case{2, 2, 1, false}, Case{2, 3, 2, true}, Case{2, 4, 3, true},
                                           Case{2, 5, 1, true}, Case{3, 1, 2, false}, Case{3, 2, 1, false},
                                           Case{3, 3, 2, true}, Case{3, 4, 3, true}, Case{3, 5, 1, true},
                                           Case{4, 1, 2, false}, Case{4, 2, 1, false}, Case{4, 3, 2, true},
                                           Case{4, 4, 3, true}, Case{4, 5, 1, true}),
                         caseName);

}  // namespace
