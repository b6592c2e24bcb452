// The runner's script language and dump, in-process on the engine sample.
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "platform/desktop/Host.h"
#include "tests/support/SampleApp.h"

using namespace eng;
using nlohmann::json;

namespace {

// Runs small scripts through a desktop host that plays the sample app, then checks what they did
// through the host's JSON dump, the files they wrote and the sample's tap counter. Each test gets
// a fresh host and a temporary working directory, so relative paths in scripts land there and
// vanish afterwards. Scripts and direct engine calls share the same engine singletons and random
// source, which lets a test set a value in C++ and look for it in a dump. A failing script returns
// false and fills in the error text.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name and process id keep test processes that run at the same time out of each
        // other's folders; leftovers under the same name are removed before the folder is made.
        dir = std::filesystem::temp_directory_path() /
              ("runner_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        desktop::HostOptions options;
        options.dataDir = (dir / "data").string();
        options.resourcesDir = ENG_RESOURCES_DIR;
        setLogQuiet(true);
        host = std::make_unique<desktop::Host>(options);
        ASSERT_TRUE(host->start(new test_support::SampleApp));
    }
    void TearDown() override {
        // The host goes first, while its data folder still exists, and the working directory is
        // moved back before the folder it pointed to is deleted.
        host.reset();
        setLogQuiet(false);
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(dir);
    }
    json dump() const { return json::parse(host->dumpJson()); }
    // Depth-first search for the first match, null if there is none. The pointer leads into the
    // tree passed in, so that json must stay in a variable while the result is used.
    const json* findTag(const json& node, int tag) const {
        if (node["tag"] == tag) return &node;
        for (const json& child : node["children"])
            if (const json* found = findTag(child, tag)) return found;
        return nullptr;
    }
    void write(const std::string& name, const std::string& text) const { std::ofstream(dir / name) << text; }

    std::filesystem::path dir, previous;
    std::unique_ptr<desktop::Host> host;
};

TEST_F(RunnerTest, EveryCommandDrivesTheGame) {
    std::string error;
    ASSERT_TRUE(host->runScript(R"(
# comments and blank lines are skipped

wait 0.5            # 30 frames
tap 100 200
down 3 300 300
move 3 310 320
up 3 320 340
drag 10 10 200 100 0.25
key back
background
foreground
shot shots/a.png
dump dumps/a.json
)",
                                &error))
        << error;
    const json d = json::parse(std::ifstream("dumps/a.json"));
    EXPECT_EQ(d["state"]["sample_taps"], 3) << "tap, down/up and drag each end a touch";
    EXPECT_EQ(d["state"]["sample_back_keys"], 1);
    EXPECT_EQ(d["state"]["sample_in_background"], false);
    const json* follower = findTag(d["scene"], 30);
    ASSERT_NE(follower, nullptr);
    EXPECT_NEAR((*follower)["x"].get<double>(), 200, 0.01) << "the drag's end";
    EXPECT_NEAR((*follower)["y"].get<double>(), 100, 0.01);
    // At 60 frames a second the wait takes 30 frames and the quarter-second drag 15, with at least
    // one more for the tap: a lower bound of 46.
    EXPECT_GE(host->frameCount(), 30u + 1 + 15);
    EXPECT_TRUE(std::filesystem::file_size("shots/a.png") > 0);

    // Background pauses the sample's director: time stops for the mover until foreground.
    ASSERT_TRUE(
        host->runScript("background\ndump paused.json\nwait 0.5\ndump still.json\nforeground\n", &error));
    const json paused = json::parse(std::ifstream("paused.json")),
               still = json::parse(std::ifstream("still.json"));
    EXPECT_EQ(paused["state"]["sample_in_background"], true);
    // Half a second, or 30 frames, lies between the two dumps, so an unpaused mover would show a
    // different x.
    EXPECT_EQ((*findTag(paused["scene"], 20))["x"], (*findTag(still["scene"], 20))["x"]);
}

// Two ID X Y groups on one move line travel as a single event; two move lines would each report
// one finger and leave the maximum at 1.
TEST_F(RunnerTest, MoveCarriesSeveralFingersInOneEvent) {
    std::string error;
    ASSERT_TRUE(
        host->runScript("down 1 10 10\ndown 2 20 20\nmove 1 30 30 2 40 40\nup 1 30 30\nup 2 40 40\n", &error))
        << error;
    EXPECT_EQ(dump()["state"]["sample_most_fingers_moved"], 2);
    // The sample's one-touch listener holds finger 1, so finger 2 never reaches it.
    EXPECT_EQ(test_support::SampleApp::taps(), 1);
}

TEST_F(RunnerTest, SeedStartsTheGamesRandomSourceAgain) {
    // Draws one number right after the script, so the result shows where the script left the
    // shared generator. The check is EXPECT because ASSERT returns without a value, which a lambda
    // that returns one cannot do.
    const auto drawAfter = [this](const char* script) {
        std::string error;
        EXPECT_TRUE(host->runScript(script, &error)) << error;
        return eng::rand();
    };
    const int first = drawAfter("seed 7\n");
    EXPECT_EQ(drawAfter("wait 0.1\nseed 7\n"), first);
    EXPECT_NE(drawAfter("seed 8\n"), first);
    // Seeds are taken whole, past what a float holds exactly (16777217 is no float).
    for (uint64_t seed : {uint64_t(16777217), uint64_t(18446744073709551615u)}) {
        // The engine call sets the reference: the script's seed must give the same first number.
        // The larger value is the top of the 64-bit range, 2^64 - 1.
        eng::randomSeed(seed);
        const int expected = eng::rand();
        EXPECT_EQ(drawAfter(("seed " + std::to_string(seed) + "\n").c_str()), expected) << seed;
    }
    eng::randomSeed(16777216);
    EXPECT_NE(drawAfter("seed 16777217\n"), eng::rand());
}

TEST_F(RunnerTest, ScriptErrorsNameTheLine) {
    write("broken_include.txt", "wait 0\nfrobnicate\n");
    std::filesystem::create_directories("steps");
    const std::pair<const char*, const char*> cases[] = {
        {"wait 0\n\ntapp 10 10\n", "script:3: unknown command 'tapp'"},
        {"tap 10\n", "script:1: usage: tap X Y"},
        {"wait soon\n", "script:1: 'soon' is not a number"},
        {"move 1 2\n", "script:1: usage: move ID X Y [ID X Y ...]"},
        {"key home\n", "script:1: usage: key back"},
        {"wait 100000\n", "script:1: wait needs a time from 0 to 86400 s"},
        {"seed 1.5\n", "script:1: '1.5' is not a seed"},
        {"seed 1e30\n", "script:1: '1e30' is not a seed"},
        {"seed -1\n", "script:1: '-1' is not a seed"},
        {"seed 18446744073709551616\n", "script:1: '18446744073709551616' is not a seed"},
        {"include steps\n", "script:1: 'steps' is a folder, not a script"},
        {"wait 0\ninclude nope.txt\n", "script:2: cannot read 'nope.txt'"},
        {"include broken_include.txt\n", "broken_include.txt:2: unknown command 'frobnicate'"},
    };
    for (const auto& [script, message] : cases) {
        std::string error;
        EXPECT_FALSE(host->runScript(script, &error)) << script;
        EXPECT_EQ(error, message);
    }
}

TEST_F(RunnerTest, IncludeRunsSharedStepsAndQuitEndsTheRun) {
    std::filesystem::create_directories("steps");
    write("steps/two_taps.txt", "tap 1 1\ninclude one_tap.txt\n");  // relative to steps/
    write("steps/one_tap.txt", "tap 2 2\r\n");                      // Windows line ends work too
    write("main.txt", "include steps/two_taps.txt\nquit\ntap 3 3\n");
    std::string error;
    // A run ended by quit still counts as a success. Each included file gives one tap, 1 + 1 = 2,
    // and the one after quit would make it 3.
    EXPECT_TRUE(host->runScriptFile((dir / "main.txt").string(), &error)) << error;
    EXPECT_EQ(test_support::SampleApp::taps(), 2) << "the tap after quit never ran";
}

// A script file is read whole or refused with a message: a folder, an endless device and a file past
// the bound run nothing; a byte-order mark before the first line is passed over.
TEST_F(RunnerTest, ScriptFilesAreReadWholeOrRefused) {
    std::filesystem::create_directories("folder");
    // The \xBF escape ends at the t because t is no hex digit; a command starting with a letter
    // from a to f would be swallowed by it.
    write("marked.txt", "\xEF\xBB\xBFtap 1 1\ntap 2 2\n");
    // 2 << 20 is 2 MiB of comment, twice the bound. The valid tap in front would show up in the
    // count if the start of the file were run before the refusal.
    write("huge.txt", "tap 1 1\n" + std::string(2 << 20, '#'));
    std::string error;
    EXPECT_TRUE(host->runScriptFile("marked.txt", &error)) << error;
    EXPECT_EQ(test_support::SampleApp::taps(), 2);
    const std::pair<const char*, const char*> refused[] = {
        {"folder", "script: 'folder' is a folder, not a script"},
        {"/dev/zero", "script: '/dev/zero' is longer than a script can be (1 MiB)"},
        {"huge.txt", "script: 'huge.txt' is longer than a script can be (1 MiB)"},
        {"absent.txt", "script: cannot read 'absent.txt'"},
    };
    for (const auto& [file, message] : refused) {
        EXPECT_FALSE(host->runScriptFile(file, &error)) << file;
        EXPECT_EQ(error, message);
    }
    EXPECT_EQ(test_support::SampleApp::taps(), 2);
}

TEST_F(RunnerTest, DumpHasTheSceneTreeAndTheGameBesideIt) {
    host->advance(0.1f);
    KeyValueStore::getInstance().setIntegerForKey("dump_key", 7);
    Inspector::getInstance().journal("showAd", {"interstitial"});
    const json d = dump();
    for (const char* key :
         {"scene", "state", "store", "audio", "journal", "window", "scene_class", "next_scene"})
        EXPECT_TRUE(d.contains(key)) << key;
    EXPECT_EQ(d["window"], json::array({768, 1024}));
    EXPECT_EQ(d["scene_class"], "Scene");
    EXPECT_EQ(d["store"]["dump_key"], 7);
    EXPECT_EQ(d["journal"].back()["operation"], "showAd");
    EXPECT_EQ(d["journal"].back()["args"], json::array({"interstitial"}));
    for (const char* key : {"music", "effectsVolume", "effects", "started"})
        EXPECT_TRUE(d["audio"].contains(key)) << key;

    const json& layer = d["scene"]["children"][0];
    EXPECT_EQ(layer["class"], "Layer");
    const json* leg = findTag(d["scene"], 11);
    ASSERT_NE(leg, nullptr);
    for (const char* key : {"class", "tag", "picture", "x", "y", "box", "scaleX", "scaleY", "rotation",
                            "opacity", "visible", "z", "actions", "children"})
        EXPECT_TRUE(leg->contains(key)) << key;
    EXPECT_EQ((*leg)["class"], "Sprite");
    EXPECT_EQ((*leg)["picture"], "leg_2.png");
    EXPECT_NEAR((*leg)["x"].get<double>(), 384, 0.01);
    EXPECT_NEAR((*leg)["y"].get<double>(), 1024 * 0.6, 0.01);
    const json& box = (*leg)["box"];
    ASSERT_EQ(box.size(), 4u);
    // The box is x, y, width, height, so the left edge plus half the width gives the centre, 768 /
    // 2 = 384.
    EXPECT_NEAR(box[0].get<double>() + box[2].get<double>() / 2, 384, 0.01)
        << "the box is centred on the anchor";
    EXPECT_EQ((*findTag(d["scene"], 20))["actions"], 1);
    EXPECT_EQ(layer["picture"], nullptr);
}

}  // namespace
