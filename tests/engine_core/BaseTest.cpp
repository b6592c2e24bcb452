/*
 * Checks the base layer with no director or scene: reference counting, geometry, random numbers,
 * logging, the inspector and file lookup. Much of this sits behind state shared by the whole
 * process, such as the autorelease pool, the log sink and the FileUtils instance. A test that
 * changes such settings therefore has to reset them at its end, or later tests would run with
 * them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Inspector.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/storage/FileUtils.h"

namespace eng {
namespace {

// Counts live instances in an int owned by the test, which must outlive the objects because the
// destructor writes to it.
struct Counted : Ref {
    explicit Counted(int* alive) : alive(alive) { ++*alive; }
    ~Counted() override { --*alive; }
    int* alive;
};

TEST(RefTest, PoolReleasesOnceAndRetainedObjectsSurvive) {
    int alive = 0;
    auto* kept = new Counted(&alive);
    kept->autorelease();
    // The count goes from 1 to 2 here. Clearing the pool takes one away from each object, so this
    // one falls back to 1 and lives, while the one created next has no other owner and dies.
    RefPtr<Counted> holder(kept);
    (new Counted(&alive))->autorelease();
    EXPECT_EQ(alive, 2);
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(kept));
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    holder.reset();
    EXPECT_EQ(alive, 0);
}

TEST(MathTest, RectsAndTransforms) {
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.containsPoint(Vec2(10, 10)));
    EXPECT_FALSE(r.containsPoint(Vec2(10.01f, 5)));
    EXPECT_TRUE(r.intersectsRect(Rect(10, 10, 5, 5)));  // touching counts
    EXPECT_FALSE(r.intersectsRect(Rect(10.5f, 0, 5, 5)));
    // The union spans x from −5 to 10 and y from 0 to 21, hence the size 15 × 21.
    EXPECT_TRUE(r.unionWithRect(Rect(-5, 20, 1, 1)).equals(Rect(-5, 0, 15, 21)));

    // The transform concatenated last acts on the point first. Applied the other way round,
    // moving, turning, then scaling, (1, 0) would end at (12, −18) instead of (5, 4).
    const auto t = AffineTransform::translation(5, 6)
                       .concat(AffineTransform::rotationDegrees(90))
                       .concat(AffineTransform::scaling(2, 3));
    const Vec2 p = t.apply(Vec2(1, 0));  // scaled to (2, 0), turned clockwise to (0, −2), moved
    EXPECT_NEAR(p.x, 5, 1e-5);
    EXPECT_NEAR(p.y, 4, 1e-5);
    const Vec2 back = t.invert().apply(p);
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 0, 1e-5);
    EXPECT_EQ(Vec2(3, 4).getNormalized(), Vec2(0.6f, 0.8f));
    // A zero vector has no length to divide by, so it must come back unchanged and not as NaN.
    EXPECT_EQ(Vec2::ZERO.getNormalized(), Vec2::ZERO);
}

TEST(RandomTest, SeededRunsRepeatAndStayInRange) {
    auto draw = [] {
        std::vector<int> v;
        for (int i = 0; i < 100; ++i) v.push_back(randomInt(-3, 3));
        return v;
    };
    randomSeed(42);
    const auto first = draw();
    // Seeding again must restart the sequence from its beginning, so all 100 draws have to match
    // and not just their range.
    randomSeed(42);
    EXPECT_EQ(draw(), first);
    bool sawMin = false, sawMax = false;
    for (int v : first) {
        EXPECT_GE(v, -3);
        EXPECT_LE(v, 3);
        sawMin |= v == -3;
        sawMax |= v == 3;
    }
    // Both bounds of randomInt are inclusive. The fixed seed makes this check give the same result
    // on each run, although it looks at random draws.
    EXPECT_TRUE(sawMin && sawMax);
    for (int i = 0; i < 1000; ++i) {
        const float f = random01();
        EXPECT_TRUE(f >= 0 && f < 1);
        EXPECT_GE(rand(), 0);
    }
}

TEST(LogTest, SinkGetsEveryLineAndQuietSilencesStandardError) {
    std::vector<std::string> lines;
    // The sink writes to a local vector, so it has to be taken out again before the test returns.
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    setLogQuiet(true);
    log("TEXTURE: %s missing (%d)", "a.png", 3);
    androidLog(LogPriority::Info, "main", "started %d", 1);
    log("%s", std::string(2000, 'x').c_str());  // longer than any fixed buffer
    setLogQuiet(false);
    setLogSink(nullptr);
    // Stops the test on a wrong count, since the lines below index the vector.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "TEXTURE: a.png missing (3)");
    EXPECT_EQ(lines[1], "I/main: started 1");
    EXPECT_EQ(lines[2].size(), 2000u);
}

TEST(InspectorTest, StateByNameAndJournal) {
    auto& inspector = Inspector::getInstance();
    int level = 3;
    inspector.watch("level", &level);
    // The getter yields 3 · 2 = 6 where the watched variable holds 3, so the value shows which of
    // the two registrations is in force.
    inspector.registerState("level", [&] { return InspectValue(level * 2); });  // replaces, no duplicate
    int found = 0;
    for (const auto& [name, getter] : inspector.state())
        if (name == "level") {
            ++found;
            EXPECT_EQ(std::get<int>(getter()), 6);
        }
    EXPECT_EQ(found, 1);
    // The inspector is shared, so entries journalled earlier in the process would spoil the count.
    inspector.clearJournal();
    inspector.journal("showAd", {"1"});
    ASSERT_EQ(inspector.journalEntries().size(), 1u);
    EXPECT_EQ(inspector.journalEntries()[0].arguments[0], "1");
}

TEST(FileUtilsTest, SearchPathAndWritableDirectory) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("eng-files-" + std::to_string(::getpid()));
    fs::create_directories(root / "res" / "sub");
    std::ofstream(root / "res" / "sub" / "a.txt") << "hello";

    auto& files = FileUtils::getInstance();
    const auto savedPaths = files.getSearchPaths();
    if (!std::getenv("KORVALIN_RESOURCES")) {
        EXPECT_EQ(savedPaths.at(0), std::string(ENG_RESOURCES_DIR) + "/");
    }
    // The first folder does not exist, so a lookup has to pass over it and go on to the second.
    files.setSearchPaths({(root / "missing").string(), (root / "res").string()});
    EXPECT_EQ(files.getSearchPaths()[1].back(), '/');
    const std::string full = files.fullPathForFilename("sub/a.txt");
    EXPECT_EQ(full, (root / "res" / "sub" / "a.txt").string());
    EXPECT_EQ(files.fullPathForFilename(full), full);  // absolute names stay as they are
    EXPECT_EQ(files.fullPathForFilename("nope.txt"), "");
    EXPECT_EQ(files.getStringFromFile("sub/a.txt"), "hello");
    // Starts as true so that the false checked below can only come from the call.
    bool ok = true;
    EXPECT_TRUE(files.getDataFromFile("nope.txt", &ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(files.isFileExist("sub"));  // a folder is not a file

    // A relative folder (--resources res) is taken from the working directory: the full path handed
    // out reads back by itself, also after the working directory changed.
    const fs::path workingDirectory = fs::current_path();
    // The paths are set while root is the working directory and read after leaving it, so they
    // must be made absolute when they are set. Both spellings reduce to the same folder, and the
    // duplicate is kept.
    fs::current_path(root);
    files.setSearchPaths({"res"});
    files.addSearchPath("./res/sub/../", true);
    fs::current_path(workingDirectory);
    EXPECT_EQ(files.getSearchPaths(),
              (std::vector<std::string>{(root / "res").string() + "/", (root / "res").string() + "/"}));
    EXPECT_EQ(files.fullPathForFilename("sub/a.txt"), full);
    EXPECT_EQ(files.getStringFromFile(files.fullPathForFilename("sub/a.txt")), "hello");

    // The writable directory follows XDG, is made on first use and ends in '/'.
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    files.setWritablePath("");
    const std::string writable = files.getWritablePath();
    EXPECT_EQ(writable, (root / "data" / "korvalin").string() + "/");
    EXPECT_TRUE(fs::is_directory(writable));
    EXPECT_TRUE(files.writeDataToFile({'o', 'k'}, writable + "x.bin"));
    EXPECT_EQ(files.getStringFromFile(writable + "x.bin"), "ok");
    files.setWritablePath((root / "override").string());
    EXPECT_EQ(files.getWritablePath(), (root / "override").string() + "/");
    EXPECT_TRUE(fs::is_directory(root / "override"));

    // The paths go back before the folder they point into is deleted.
    files.setSearchPaths(savedPaths);
    files.setWritablePath("");
    unsetenv("XDG_DATA_HOME");
    fs::remove_all(root);
}

}  // namespace
}  // namespace eng
