// The game played start to end, one run per patient and toe; the front screens are checked here, the
// rooms and the studio in their own files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "Playthrough.h"

namespace playthrough {

namespace fs = std::filesystem;

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return "patient" + std::to_string(info.param.patient) + "_toe" + std::to_string(info.param.toe);
}

class Playthrough : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        const Case& c = GetParam();
        run.dir = fs::temp_directory_path() /
                  ("korvalin-playthrough-" + caseName({c, 0}) + "-" + std::to_string(getpid()));
        fs::remove_all(run.dir);
        fs::create_directories(run.dir);
        const std::string script = std::string(PLAYTHROUGH_DIR) + "/" +
                                   (c.secondVisit ? "second_visit_patient" : "first_visit_patient") +
                                   std::to_string(c.patient) + ".txt";
        // A small surface: the design frame and the game are the same at any size, the run is quicker.
        const std::string command =
            "cd '" + run.dir.string() + "' && '" KORVALIN_EXE "' --headless --size 192x256" + " --seed " +
            std::to_string(c.seed) + " --data-dir data --script '" + script + "' > log.txt 2>&1";
        status = std::system(command.c_str());
    }

    void TearDown() override {
        if (!HasFailure()) fs::remove_all(run.dir);
    }

    PlayedRun run;
    int status = -1;
};

void checkFrontScreens(const Case& c, const PlayedRun& run) {
    EXPECT_EQ(run.dump("splash")["screen_class"], "SplashScreen");
    const json main = run.dump("main");
    EXPECT_EQ(main["screen_class"], "MainScreen");
    EXPECT_EQ(countJournal(main, "sendScreen"), 1);

    const json selection = run.dump("selection");
    EXPECT_EQ(selection["screen_class"], "Level_Screen");
    for (const BoardRow& row : kBoardRows) EXPECT_EQ(selection["state"][row.flag], 0) << row.flag;

    if (c.patient == 4) {
        // The locked leg asked for the video and was paid at once.
        const json reward = run.dump("reward");
        EXPECT_EQ(countJournal(reward, "showVideoAd"), 1);
        EXPECT_EQ(reward["store"]["TempItem"], "item1");
    }
    if (c.secondVisit) {
        const json back = run.dump("back");
        EXPECT_EQ(back["screen_class"], "Level_Screen");
        EXPECT_GE(countJournal(back, "ShowFullScreenAd"), 1);
    }
}

void expectBoard(const json& board, const std::set<std::string>& done) {
    EXPECT_FLOAT_EQ(nodeWithPicture(board, "NB_pad.png")["scaleX"].get<float>(), 1.f);
    const std::vector<json> ticks = nodesWithPicture(board, "NB_right.png");
    ASSERT_EQ(ticks.size(), 12u);
    for (const BoardRow& row : kBoardRows) {
        SCOPED_TRACE(row.flag);
        const bool booked = done.count(row.flag) > 0;
        EXPECT_EQ(board["state"][row.flag], booked ? row.done : 0);
        const json* tick = nullptr;
        for (const json& t : ticks)
            if (std::abs(t["x"].get<float>() - row.x) < 1 && std::abs(t["y"].get<float>() - row.y) < 1)
                tick = &t;
        ASSERT_NE(tick, nullptr) << "no tick where the row's tick sits";
        EXPECT_EQ((*tick)["opacity"].get<int>() > 0, booked);
    }
    EXPECT_NEAR(nodeWithPicture(board, "NB_time.png")["scaleX"].get<float>(), 0.083f * float(done.size()),
                1e-3);
}

// Every label the game shows, on every screen the run dumped, lies wholly inside the screen.
void checkLabelsInsideTheScreen(const PlayedRun& run) {
    for (const auto& entry : fs::directory_iterator(run.dir / "out")) {
        if (entry.path().extension() != ".json") continue;
        const json dump = run.dump(entry.path().stem().string());
        walk(dump["scene"], true, [&](const json& node, const json*, bool shown) {
            if (!shown || node["class"] != "Label" || node.value("text", "").empty()) return;
            const json& box = node["box"];
            const float x = box[0], y = box[1], w = box[2], h = box[3];
            if (x >= 5000 || y >= 5000) return;  // parked
            EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= 768 && y + h <= 1024)
                << "\"" << node["text"].get<std::string>() << "\" at " << box << " in "
                << entry.path().filename();
        });
    }
}

TEST_P(Playthrough, FromTheSplashThroughBothRoomsAndTheStudioBackHome) {
    const Case& c = GetParam();
    ASSERT_EQ(status, 0) << "the run failed; see " << (run.dir / "log.txt");
    checkFrontScreens(c, run);
    checkTreatmentRoom(c, run);
    checkSecondRoom(c, run);
    checkStudioAndHome(c, run);
    checkLabelsInsideTheScreen(run);
}

// The cases and their seeds live in cases.txt, which the gallery tool plays as well.
std::vector<Case> casesFromFile() {
    std::ifstream in(std::string(PLAYTHROUGH_DIR) + "/cases.txt");
    std::vector<Case> cases;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        Case c{};
        std::string visit;
        if (!(words >> c.patient >> c.toe >> c.seed >> visit)) throw std::runtime_error("cases.txt: " + line);
        c.secondVisit = visit == "second";
        cases.push_back(c);
    }
    if (cases.empty()) throw std::runtime_error("no cases in " PLAYTHROUGH_DIR "/cases.txt");
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryPatientAndToe, Playthrough, ::testing::ValuesIn(casesFromFile()), caseName);

}  // namespace playthrough
