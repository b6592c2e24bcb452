// The audio engine's state machine on the silent backend.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/storage/FileUtils.h"
#include "tests/storage/LogCapture.h"

using eng::AudioEngine;

namespace {

// Drives the audio engine through its public calls and checks the outcome in the state it reports
// and the lines it logs. Each test starts with a new engine on the silent backend, so nothing is
// heard and time passes only through update(), one frame of 1/60 s per call. That lets the tests
// state to the frame when a sound ends. The engine is a singleton, so it is destroyed before and
// after each test to keep ids, volumes and history from leaking into the next.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::FileUtils::getInstance().setSearchPaths({ENG_TEST_DATA_DIR});
        AudioEngine::destroyInstance();
        AudioEngine::useSilentBackend();
    }
    void TearDown() override { AudioEngine::destroyInstance(); }
    // Fetched anew on each call, so no reference is kept across destroyInstance().
    AudioEngine& audio() { return AudioEngine::getInstance(); }
    std::vector<unsigned> liveIds() {
        std::vector<unsigned> ids;
        for (const auto& e : audio().state().effects) ids.push_back(e.id);
        return ids;
    }
    LogCapture log;
    // Bound to a member of log, so it must stay declared after it: members are initialised in
    // order of declaration.
    std::vector<std::string>& logLines = log.lines;
};

}  // namespace

TEST_F(AudioEngineTest, EffectIdsArePausedResumedAndStoppedOneOrAll) {
    unsigned a = audio().playEffect("tone.mp3", true);
    unsigned b = audio().playEffect("tone.m4a", true);
    unsigned c = audio().playEffect("half_second.wav", true);
    EXPECT_NE(a, 0u);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);

    audio().pauseEffect(b);
    audio().pauseEffect(12345);  // unknown: ignored
    // A copy taken at this moment; later calls do not change s, so the state is fetched again
    // below.
    auto s = audio().state();
    ASSERT_EQ(s.effects.size(), 3u);
    EXPECT_TRUE(s.effects[0].loop);
    EXPECT_FALSE(s.effects[0].paused);
    EXPECT_TRUE(s.effects[1].paused);
    EXPECT_EQ(s.effects[1].file, "tone.m4a");

    audio().pauseAllEffects();
    for (const auto& e : audio().state().effects) EXPECT_TRUE(e.paused);
    // Also resumes b, which had been paused on its own before all were paused.
    audio().resumeAllEffects();
    for (const auto& e : audio().state().effects) EXPECT_FALSE(e.paused);

    audio().stopEffect(a);
    audio().stopEffect(a);  // already stopped: ignored
    EXPECT_EQ(liveIds(), (std::vector<unsigned>{b, c}));
    audio().stopAllEffects();
    EXPECT_TRUE(liveIds().empty());

    unsigned d = audio().playEffect("tone.mp3");
    EXPECT_GT(d, c);  // ids are never reused
    EXPECT_EQ(audio().state().started,
              (std::vector<std::string>{"tone.mp3", "tone.m4a", "half_second.wav", "tone.mp3"}));
}

TEST_F(AudioEngineTest, AnEffectThatEndsByItselfFreesItsId) {
    // half_second.wav lasts 0.5 s: 30 frames of 1/60 s; paused frames do not count.
    unsigned once = audio().playEffect("half_second.wav");
    unsigned looping = audio().playEffect("half_second.wav", true);
    // The count for the unlooped sound is 10 frames here and 19 after the pause, 29 in all, so it
    // is still live; the single update after that is the 30th and ends it.
    for (int frame = 0; frame < 10; ++frame) audio().update();
    audio().pauseEffect(once);
    // Far more than the 20 frames left, so the sound would be gone if paused frames counted.
    for (int frame = 0; frame < 100; ++frame) audio().update();
    audio().resumeEffect(once);
    for (int frame = 0; frame < 19; ++frame) audio().update();
    EXPECT_EQ(liveIds(), (std::vector<unsigned>{once, looping}));
    audio().update();
    EXPECT_EQ(liveIds(), (std::vector<unsigned>{looping}));
    audio().stopEffect(once);  // finished: ignored
    audio().resumeEffect(once);
    EXPECT_EQ(liveIds(), (std::vector<unsigned>{looping}));
}

TEST_F(AudioEngineTest, MusicPlaysPausesResumesAndStops) {
    audio().playBackgroundMusic("tone.mp3");
    auto s = audio().state();
    EXPECT_EQ(s.musicFile, "tone.mp3");
    EXPECT_TRUE(s.musicLooping);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().pauseBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(audio().state().musicPaused);
    audio().resumeBackgroundMusic();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    // 600 frames are 10 s, many times the length of the tone.
    for (int frame = 0; frame < 600; ++frame) audio().update();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());  // looping music never ends
    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().state().musicPlaying);

    audio().playBackgroundMusic("tone.m4a", false);  // 0.1 s, once
    // 0.1 s is 6 frames; the seventh leaves one to spare.
    for (int frame = 0; frame < 7; ++frame) audio().update();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, VolumesAreClampedToZeroToOne) {
    struct Case {
        float in, out;
    };
    // NaN has its own case because every ordered comparison with it is false, so a clamp made of
    // plain comparisons could let it through. The expected values are exact in binary, which
    // allows EXPECT_EQ on floats.
    for (Case c : {Case{10.f, 1.f}, Case{-0.5f, 0.f}, Case{0.25f, 0.25f}, Case{NAN, 0.f}}) {
        audio().setEffectsVolume(c.in);
        audio().setBackgroundMusicVolume(c.in);
        EXPECT_EQ(audio().getEffectsVolume(), c.out) << c.in;
        EXPECT_EQ(audio().getBackgroundMusicVolume(), c.out) << c.in;
        EXPECT_EQ(audio().state().effectsVolume, c.out);
    }
}

TEST_F(AudioEngineTest, AMissingSoundLogsItsNameOnceAndStaysSilent) {
    EXPECT_EQ(audio().playEffect("no_such_sound.mp3"), 0u);
    EXPECT_EQ(audio().playEffect("no_such_sound.mp3"), 0u);
    audio().playBackgroundMusic("no_such_music.mp3");
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().update();
    // Three failed plays give two lines: the repeated effect is logged once and the music has its
    // own. ASSERT guards the indexing below.
    ASSERT_EQ(logLines.size(), 2u);
    EXPECT_NE(logLines[0].find("AUDIO: "), std::string::npos);
    EXPECT_NE(logLines[0].find("no_such_sound.mp3"), std::string::npos);
    EXPECT_NE(logLines[1].find("no_such_music.mp3"), std::string::npos);
    EXPECT_TRUE(audio().state().effects.empty());
}
