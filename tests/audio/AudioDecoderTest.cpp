// FFmpeg decodes real files into the device's PCM format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/audio/AudioDecoder.h"
#include "tests/storage/LogCapture.h"

namespace {
const std::string kData = ENG_TEST_DATA_DIR "/";
}

TEST(AudioDecoder, DecodesMpeg4AndMp3ToStereoAtTheDeviceRate) {
    for (const char* file : {"tone.m4a", "tone.mp3"}) {
        auto pcm = eng::audio::decodeToPcm(kData + file, 44100, 2);
        ASSERT_TRUE(pcm) << file;
        // 0.1 s of a 440 Hz tone at 1/8 of full scale, give or take the codecs' padding.
        size_t frames = pcm->size() / 2;
        EXPECT_GT(frames, 4000u) << file;
        EXPECT_LT(frames, 7000u) << file;
        int16_t peak = 0;
        for (int16_t s : *pcm) peak = std::max<int16_t>(peak, int16_t(std::abs(s)));
        EXPECT_GT(peak, 1500) << file;
        EXPECT_NEAR(eng::audio::probeDuration(kData + file), 0.1, 0.06) << file;
    }
}

TEST(AudioDecoder, ABrokenFileGivesNothingAndOneLogLine) {
    LogCapture log;
    EXPECT_FALSE(eng::audio::decodeToPcm(kData + "broken.m4a", 44100, 2));
    EXPECT_LT(eng::audio::probeDuration(kData + "broken.m4a"), 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("AUDIO: ", 0), 0u);
}
