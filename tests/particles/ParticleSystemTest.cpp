// Particle system nodes in a running scene: pictures by file or embedded, broken descriptions, one
// batch per system, auto-removal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "platform/desktop/Host.h"
#include "tests/storage/LogCapture.h"
#include "tests/support/BlankApp.h"

using eng::ParticleSystemQuad;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // The log capture starts only after the host has started and run a frame, so startup messages
    // do not disturb the exact line counts in the tests.
    void SetUp() override {
        eng::desktop::HostOptions options;
        options.resourcesDir = ENG_TEST_DATA_DIR;
        host = std::make_unique<eng::desktop::Host>(options);
        ASSERT_TRUE(host->start(new test_support::BlankApp()));
        host->step();
        log = std::make_unique<LogCapture>();
    }
    // Undone in reverse order: the capture ends before the host shuts down.
    void TearDown() override {
        log.reset();
        host.reset();
    }
    // Asked anew on each call, and usable only while the host is alive.
    eng::Scene* scene() { return eng::Director::getInstance()->getRunningScene(); }
    std::unique_ptr<eng::desktop::Host> host;
    std::unique_ptr<LogCapture> log;
};

}  // namespace

TEST_F(ParticleSystemTest, PicturesComeFromTheEmbeddedDataOrTheFileName) {
    ParticleSystemQuad* embedded = ParticleSystemQuad::create("embedded.plist");
    ASSERT_NE(embedded->getTexture(), nullptr);
    // The width tells the sources apart: the embedded picture is 8 pixels wide, the file dot.png
    // only 4.
    EXPECT_EQ(embedded->getTexture()->getPixelsWide(), 8);  // the embedded 8 × 2 picture
    // A non-null texture alone proves little, since a picture that cannot be loaded still gives a
    // placeholder texture.
    EXPECT_FALSE(embedded->getTexture()->isPlaceholder());
    // Decoded once per file: a second system shares the texture.
    EXPECT_EQ(ParticleSystemQuad::create("embedded.plist")->getTexture(), embedded->getTexture());
    EXPECT_TRUE(log->lines.empty());

    ParticleSystemQuad* fallback = ParticleSystemQuad::create("broken_embedded.plist");
    ASSERT_NE(fallback->getTexture(), nullptr);
    EXPECT_EQ(fallback->getTexture()->getPixelsWide(), 4);  // dot.png
    // The unreadable embedded data is reported once even though the file named in the same
    // description takes its place.
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_EQ(log->lines[0].rfind("PARTICLES: ", 0), 0u);
}

TEST_F(ParticleSystemTest, ABrokenOrMissingDescriptionGivesAnEmptySystemAndALogLine) {
    for (const char* name : {"broken.plist", "no_such_file.plist"}) {
        log->lines.clear();
        ParticleSystemQuad* system = ParticleSystemQuad::create(name);
        ASSERT_NE(system, nullptr);
        // create() hands back a node even when the description fails, so callers tell the
        // difference by isLoaded().
        EXPECT_FALSE(system->isLoaded());
        scene()->addChild(system);
        // Thirty frames give a wrongly active system time to emit. The single log line expected
        // afterwards also shows that the failure is not reported again with each frame.
        host->step(30);
        EXPECT_TRUE(system->isEmpty());
        ASSERT_EQ(log->lines.size(), 1u) << name;
        EXPECT_NE(log->lines[0].find(name), std::string::npos);
        // Leaves the scene without children before the next name is tried.
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, ASystemDrawsInOneBatchAndRemovesItselfWhenFinished) {
    ParticleSystemQuad* system = ParticleSystemQuad::create("burst.plist");
    EXPECT_EQ(system->getPosition(), eng::Vec2(0, 0));
    system->setPosition(384, 512);
    system->setAutoRemoveOnFinish(true);
    scene()->addChild(system);
    // A third of a second, still within the 0.5 s of emission, so there are particles to draw.
    host->step(20);
    EXPECT_GT(system->getParticleCount(), 0);
    const auto& stats = eng::Director::getInstance()->getRenderer()->lastFrameStats();
    // The system is the only thing drawing in this scene, so one call for the frame means its
    // particles went out together, one quad for each.
    EXPECT_EQ(stats.drawCalls, 1u);
    EXPECT_EQ(int(stats.quads), system->getParticleCount());
    // 0.5 s of emission, then 1 s for the last particles to die.
    host->step(100);
    // 120 frames have passed, 2 s against the 1.5 s needed. The check asks the scene, because the
    // system pointer may no longer be valid once the node has removed itself.
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

// A description is outside data: the picture it names is taken from the resources folder only. A name
// that leads out of it is looked for there by its file name; one that stays inside is taken as it is.
TEST_F(ParticleSystemTest, ThePictureNamedByADescriptionComesFromTheResourcesFolderOnly) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that happen at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("particles-outside-" + std::to_string(::getpid()));
    fs::create_directories(root / "res" / "sub");
    // This picture really exists beside res, so a placeholder in its cases means it was not read
    // from there. Nothing named outside.png lies within res, so looking it up by file name finds
    // nothing either.
    fs::copy_file(fs::path(ENG_TEST_DATA_DIR) / "dot.png", root / "outside.png");
    fs::copy_file(fs::path(ENG_TEST_DATA_DIR) / "dot.png", root / "res" / "dot.png");
    std::ifstream in(fs::path(ENG_TEST_DATA_DIR) / "gravity.plist");
    const std::string gravity(std::istreambuf_iterator<char>(in), {});
    auto& files = eng::FileUtils::getInstance();
    // A copy, not a reference, so it still holds the old paths when they are restored at the end.
    const auto searchPaths = files.getSearchPaths();
    files.setSearchPaths({(root / "res").string()});

    // found tells whether the real picture is expected; otherwise the system still loads but
    // carries a placeholder texture.
    struct Case {
        std::string name;
        bool found;
    };
    const Case cases[] = {
        {"../outside.png", false},
        {(root / "outside.png").string(), false},
        {"../../../../../../../../etc/passwd", false},
        {"../../somewhere/else/dot.png", true},  // by its file name, inside
        {"../res/dot.png", true},
        {"../sub/../dot.png", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = gravity;
        // 7 is the length of dot.png. The description must contain that name: if find came back
        // empty-handed, replace would throw.
        text.replace(text.find("dot.png"), 7, c.name);
        // A new file name per case, p1 to p6, keeps a result remembered for an earlier description
        // from being used again.
        const std::string plist = "sub/p" + std::to_string(++n) + ".plist";
        // The temporary stream is closed when the statement ends, so the text is on disk before
        // create() reads it.
        std::ofstream(root / "res" / plist) << text;
        ParticleSystemQuad* system = ParticleSystemQuad::create(plist);
        ASSERT_TRUE(system->isLoaded());
        ASSERT_NE(system->getTexture(), nullptr);
        EXPECT_EQ(system->getTexture()->isPlaceholder(), !c.found);
        // Checks the attempt as well as the outcome: a log line quoting an absolute path or one
        // starting with ../ would show that the loader had tried the name as written.
        for (const std::string& line : log->lines) {
            EXPECT_EQ(line.find("TEXTURE: cannot load '/"), std::string::npos) << line;
            EXPECT_EQ(line.find("'../"), std::string::npos) << line;
        }
        log->lines.clear();
    }
    files.setSearchPaths(searchPaths);
    fs::remove_all(root);
}
