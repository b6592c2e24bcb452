// The launch sequence, the splash screen and the background / foreground pair, in the headless host.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AppTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/scene/Transition.h"
#include "engine/storage/KeyValueStore.h"
#include "game/AppDelegate.h"
#include "game/app/GameState.h"
#include "game/bridge/JavaCallbacks.h"

namespace apptest {

namespace {

// rfind with position 0 can match only at the start of the key, so a prefix found further in is
// not counted.
int keysStartingWith(const std::string& prefix) {
    int count = 0;
    for (const auto& [key, value] : eng::KeyValueStore::getInstance().entries())
        count += key.rfind(prefix, 0) == 0;
    return count;
}

using LaunchTest = HostTest;

// The fallbacks of the integer and bool reads differ from the expected values, so a key the launch
// failed to write shows up as a failure instead of passing by default.
TEST_F(LaunchTest, FirstLaunchWritesTheStartUpKeysAndNoDataFlag) {
    launch();
    auto& store = eng::KeyValueStore::getInstance();
    EXPECT_EQ(keysStartingWith("SpineDataFlag_"), 0);
    EXPECT_EQ(store.getIntegerForKey("SpineIndex", 0), 1);
    EXPECT_TRUE(store.getBoolForKey("IsAppOpenFirsTime_Spine", true) == false);
    EXPECT_EQ(store.getIntegerForKey("SpineResetData", 0), 1000);
    EXPECT_FLOAT_EQ(store.getFloatForKey("AdScaleRatio", 0), 1.0f);
    EXPECT_FLOAT_EQ(store.getFloatForKey("Scale_Ratio", 0), 1.0f);
    EXPECT_FALSE(store.getBoolForKey("Ad_Gravity_Bottom", true));
    // One key for each prefix: a second key that merely starts with either name would raise the
    // sum.
    EXPECT_EQ(keysStartingWith("IsAppOpenFirsTime_Spine") + keysStartingWith("Ad_Gravity_Bottom"), 2);

    EXPECT_TRUE(isIphone5);
    EXPECT_FALSE(eng::Director::getInstance()->isDisplayStats());
    EXPECT_DOUBLE_EQ(eng::Director::getInstance()->getAnimationInterval(), 1.0 / 60);
    // Exactly one entry must exist, otherwise the loop below could pass without comparing any
    // argument.
    EXPECT_EQ(journalCount("setTrackerWithTrackingId"), 1);
    for (const auto& entry : eng::Inspector::getInstance().journalEntries())
        if (entry.operation == "setTrackerWithTrackingId") {
            EXPECT_EQ(entry.arguments, std::vector<std::string>{KORVALIN_ANALYTICS_ID});
        }

    const eng::GLContextAttrs& gl = eng::GLView::getGLContextAttrs();
    EXPECT_EQ((std::vector<int>{gl.redBits, gl.greenBits, gl.blueBits, gl.alphaBits, gl.depthBits,
                                gl.stencilBits, gl.multisamplingCount}),
              (std::vector<int>{8, 8, 8, 8, 24, 8, 0}));
}

// The first launch leaves 1000 as the list end, so the second visits the number 1000 alone. No
// string is stored under it yet, which makes the name empty and the cleared key the bare prefix.
TEST_F(LaunchTest, LaterLaunchesClearExactlyOneDataFlag) {
    launch();
    host.reset();
    launch();
    EXPECT_EQ(keysStartingWith("SpineDataFlag_"), 1);
    EXPECT_FALSE(eng::KeyValueStore::getInstance().getBoolForKey("SpineDataFlag_", true));

    // The name comes from the string the Java side keeps under "1000".
    auto& store = eng::KeyValueStore::getInstance();
    store.setStringForKey("1000", "hero");
    store.setBoolForKey("SpineDataFlag_hero", true);
    // The next launch opens the same data directory, so the changes must be in the file before the
    // host goes.
    store.flush();
    host.reset();
    launch();
    EXPECT_FALSE(eng::KeyValueStore::getInstance().getBoolForKey("SpineDataFlag_hero", true));
    // The two are the bare prefix from the second launch and the hero flag from the third.
    EXPECT_EQ(keysStartingWith("SpineDataFlag_"), 2);
}

// The list end is what the store holds, up to the integer limit: only the keys that exist in the range
// are visited, and a number missing from it clears the flag of the empty name, as a pass over every
// number would. (Counting through the whole range took minutes before the first frame; the watchdog
// turns that into a failure.)
TEST_F(LaunchTest, AListEndAtTheIntegerLimitClearsTheListedFlagsAtOnce) {
    // Besides names inside the range there are two that must not count: 999 lies below the start
    // at 1000, and "01000" is not how the number 1000 is written as a key.
    const std::vector<std::pair<std::string, std::string>> listed = {
        {"1000", "hero"}, {"1001", "dog"}, {"999", "early"}, {"01000", "padded"}, {"2147483647", "last"}};
    struct Case {
        int end;
        std::vector<std::string> cleared, kept;
    };
    // With the end at 2147483647 most numbers have no string, so the flag of the empty name is
    // cleared too. With the end at 1001 both 1000 and 1001 have names, so the empty name's flag
    // stays, and "last" lies beyond the end.
    for (const Case& c : {Case{2147483647, {"hero", "dog", "last", ""}, {"early", "padded"}},
                          Case{1001, {"hero", "dog"}, {"last", "", "early", "padded"}}}) {
        SCOPED_TRACE(c.end);
        launch();
        auto& store = eng::KeyValueStore::getInstance();
        for (const auto& [number, name] : listed) store.setStringForKey(number, name);
        // Every flag is set to true again in each round, because the data directory carries over
        // and the launch above has already cleared some.
        for (const auto& name : {"hero", "dog", "early", "padded", "last", ""})
            store.setBoolForKey(std::string("SpineDataFlag_") + name, true);
        store.setIntegerForKey("SpineResetData", c.end);
        store.flush();
        host.reset();

        std::atomic<bool> launched{false};
        // Waits up to 600 x 100 ms, one minute, and looks at the flag each time so a quick launch
        // ends it early. The main thread would be stuck inside launch(), so only ending the whole
        // process can stop the test.
        std::thread watchdog([&launched] {
            for (int tenth = 0; tenth < 600 && !launched; ++tenth)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!launched) {
                std::fprintf(stderr, "the launch did not finish within a minute\n");
                std::_Exit(1);
            }
        });
        launch();
        launched = true;
        watchdog.join();

        auto& relaunched = eng::KeyValueStore::getInstance();
        // The fallback is the opposite of the expected value here and in the next loop, so a key
        // that vanished fails as well.
        for (const auto& name : c.cleared)
            EXPECT_FALSE(relaunched.getBoolForKey("SpineDataFlag_" + name, true)) << "'" << name << "'";
        for (const auto& name : c.kept)
            EXPECT_TRUE(relaunched.getBoolForKey("SpineDataFlag_" + name, false)) << "'" << name << "'";
        // The launch puts the end back to 1000, so a long range is worked through once and not at
        // each later start.
        EXPECT_EQ(relaunched.getIntegerForKey("SpineResetData", 0), 1000);
    }
}

// The square 900 x 900 surface gets the portrait design size, so only a surface wider than tall is
// landscape.
TEST_F(LaunchTest, DesignSizeFollowsTheSurfaceShape) {
    struct Case {
        int width, height;
        float designWidth, designHeight;
    };
    for (const Case& c :
         {Case{1920, 1080, 1024, 768}, Case{1080, 1920, 768, 1024}, Case{900, 900, 768, 1024}}) {
        launch(c.width, c.height);
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        EXPECT_EQ(win, eng::Size(c.designWidth, c.designHeight)) << c.width << " x " << c.height;
        host->step(1);
        EXPECT_EQ(screenOnShow(), "SplashScreen");
    }
}

// Both volumes drop to 0 in the background whatever the switch says; the switch matters only on
// return, when they become 0 or 1 to match it.
TEST_F(LaunchTest, SoundComesBackAfterTheBackgroundOnlyWhenSwitchedOn) {
    launch();
    auto& audio = eng::AudioEngine::getInstance();
    for (int sound : {0, 1}) {
        sound_On_Off = sound;
        host->background();
        EXPECT_TRUE(eng::Director::getInstance()->isPaused());
        EXPECT_EQ(audio.getEffectsVolume(), 0.f);
        EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.f);
        host->foreground();
        EXPECT_FALSE(eng::Director::getInstance()->isPaused());
        EXPECT_EQ(audio.getEffectsVolume(), float(sound)) << "sound " << sound;
        EXPECT_EQ(audio.getBackgroundMusicVolume(), float(sound)) << "sound " << sound;
    }
    // The switch is a global that outlives the host, so it is put back on for the tests that
    // follow.
    sound_On_Off = 1;
}

// The two advances straddle the half second: after 0.4 s the splash must still be there, and after
// about 0.55 s the main screen must have replaced it.
TEST_F(LaunchTest, SplashHandsOverToTheMainScreenAfterHalfASecondWithoutAFade) {
    launch();
    host->step(1);
    EXPECT_EQ(screenOnShow(), "SplashScreen");
    EXPECT_EQ(journalCount("ZelPromotion_HideMoreButton"), 1);
    EXPECT_EQ(journalCount("sendScreen"), 0);

    host->keyBack();  // nothing listens during the splash
    host->advance(0.4f);
    EXPECT_EQ(screenOnShow(), "SplashScreen");
    EXPECT_FALSE(host->isFinished());

    host->advance(0.15f);
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(dynamic_cast<eng::TransitionScene*>(scene), nullptr);
    EXPECT_EQ(screenOnShow(), "MainScreen");
    EXPECT_EQ(journalCount("Initialize_AdmobBanner"), 1);
    EXPECT_EQ(journalCount("LoadZelPromotion"), 1);
    // Closing from the main screen journals this operation, so zero shows that the back key
    // pressed during the splash was dropped and not delivered late.
    EXPECT_EQ(journalCount("getInstance"), 0);
}

TEST_F(LaunchTest, MainScreenBackKeyClosesTheGameOnTheDesktop) {
    launch();
    host->advance(0.6f);
    ASSERT_EQ(screenOnShow(), "MainScreen");
    host->keyBack();  // within the screen's first second: ignored
    host->step(1);
    EXPECT_FALSE(host->isFinished());
    // Carries the main screen past its first second, so the same key that was ignored above now
    // closes the game.
    host->advance(1.0f);
    host->keyBack();
    host->step(1);
    EXPECT_EQ(journalCount("getInstance"), 1);
    EXPECT_TRUE(host->isFinished());
}

TEST_F(LaunchTest, JavaCallBacksReachTheDirectorOnceLaunched) {
    launch();
    host->step(1);
    game::bridge::PauseView();
    EXPECT_TRUE(eng::Director::getInstance()->isPaused());
    game::bridge::ResumeView();
    EXPECT_FALSE(eng::Director::getInstance()->isPaused());

    std::vector<std::string> calls;
    game::bridge::setJavaSide(std::make_unique<RecordingSide>(&calls));
    game::bridge::ScaleMyView("40");
    // The recorder points at the local vector, so it is taken out before that vector goes.
    game::bridge::setJavaSide(nullptr);
    // The text "40" arrives as 41, one more than the number passed in.
    EXPECT_FLOAT_EQ(ScalePixels, 41.f);
    EXPECT_TRUE(calls.empty()) << "a scene is running: the task bar stays";
}

}  // namespace
}  // namespace apptest
