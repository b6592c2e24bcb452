// The desktop's sound: FFmpeg decodes real files into the device's PCM format, and SDL2_mixer plays them
// on SDL's dummy device.
#include <gtest/gtest.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioEngine.h"
#include "engine/storage/FileUtils.h"
#include "platform/desktop/AudioDecoder.h"
#include "platform/desktop/MixerBackend.h"
#include "tests/storage/LogCapture.h"

namespace {
const std::string kData = ENG_TEST_DATA_DIR "/";

bool ffmpegLoaded() {
    return dl_iterate_phdr(
               [](dl_phdr_info* info, size_t, void*) {
                   return info->dlpi_name && std::strstr(info->dlpi_name, "libavformat.so") ? 1 : 0;
               },
               nullptr) != 0;
}
}  // namespace

// FFmpeg and the hundred-odd libraries behind it cost start-up time and memory: they come in with the
// first sound that needs them, not with the process, and a run without a sound device plays every
// sound of the game without them.
TEST(AudioDecoder, FfmpegLoadsWithTheFirstSoundThatNeedsIt) {
    // This test itself counts as passed so far.
    const auto* run = ::testing::UnitTest::GetInstance();
    if (run->successful_test_count() + run->failed_test_count() + run->skipped_test_count() > 1)
        GTEST_SKIP() << "only meaningful as the first test of its process (as CTest runs it)";
    EXPECT_FALSE(ffmpegLoaded());
    eng::FileUtils::getInstance().setSearchPaths({ENG_RESOURCES_DIR});
    eng::AudioEngine::useSilentBackend(eng::desktop::probeDuration);
    eng::AudioEngine& audio = eng::AudioEngine::getInstance();
    for (const auto& entry : std::filesystem::directory_iterator(ENG_RESOURCES_DIR)) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".mp3" || ext == ".m4a") {
            EXPECT_NE(audio.playEffect(entry.path().filename().string()), 0u) << entry.path();
        }
    }
    eng::AudioEngine::destroyInstance();
    EXPECT_FALSE(ffmpegLoaded());
    EXPECT_GT(eng::desktop::probeDuration(kData + "tone.m4a"), 0);
    EXPECT_TRUE(ffmpegLoaded());
}

TEST(AudioDecoder, DecodesMpeg4AndMp3ToStereoAtTheDeviceRate) {
    for (const char* file : {"tone.m4a", "tone.mp3"}) {
        auto pcm = eng::desktop::decodeToPcm(kData + file, 44100, 2);
        ASSERT_TRUE(pcm) << file;
        // 0.1 s of a 440 Hz tone at 1/8 of full scale, give or take the codecs' padding.
        size_t frames = pcm->size() / 2;
        EXPECT_GT(frames, 4000u) << file;
        EXPECT_LT(frames, 7000u) << file;
        int16_t peak = 0;
        for (int16_t s : *pcm) peak = std::max<int16_t>(peak, int16_t(std::abs(s)));
        EXPECT_GT(peak, 1500) << file;
        EXPECT_NEAR(eng::desktop::probeDuration(kData + file), 0.1, 0.06) << file;
    }
}

TEST(AudioDecoder, ABrokenFileGivesNothingAndOneLogLine) {
    LogCapture log;
    EXPECT_FALSE(eng::desktop::decodeToPcm(kData + "broken.m4a", 44100, 2));
    EXPECT_LT(eng::desktop::probeDuration(kData + "broken.m4a"), 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("AUDIO: ", 0), 0u);
}

TEST(MixerBackend, PlaysRealFilesOnTheDummyDriver) {
    // SDL's dummy driver opens a device without sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::FileUtils::getInstance().setSearchPaths({ENG_TEST_DATA_DIR});
    auto device = eng::desktop::makeMixerBackend();
    ASSERT_TRUE(device);
    eng::AudioEngine::useBackend(std::move(device));
    eng::AudioEngine& audio = eng::AudioEngine::getInstance();
    auto liveIds = [&audio] {
        std::vector<unsigned> ids;
        for (const auto& e : audio.state().effects) ids.push_back(e.id);
        return ids;
    };
    unsigned m4a = audio.playEffect("tone.m4a", true, 1.f, -0.5f, 0.5f);
    unsigned mp3 = audio.playEffect("tone.mp3", true);
    EXPECT_NE(m4a, 0u);
    EXPECT_NE(mp3, 0u);
    EXPECT_EQ(audio.playEffect("broken.m4a"), 0u);
    audio.playBackgroundMusic("half_second.wav");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.update();
    EXPECT_EQ(liveIds(), (std::vector<unsigned>{m4a, mp3}));  // looping: still there
    audio.setEffectsVolume(0.3f);
    audio.stopAllEffects();
    EXPECT_TRUE(liveIds().empty());
    eng::AudioEngine::destroyInstance();
}
