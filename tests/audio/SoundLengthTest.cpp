// Lengths from the sound files' own headers: the same as FFmpeg's for every sound of the game (so a run
// without a sound device plays them for exactly as many frames), and nothing from a damaged header.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/SoundLength.h"
#include "platform/desktop/AudioDecoder.h"

namespace {

long frames(double seconds) {
    return std::lround(std::ceil(seconds * 60.0 - 1e-6));
}

}  // namespace

TEST(SoundLength, EverySoundOfTheGameLastsAsLongAsFfmpegSays) {
    std::vector<std::filesystem::path> sounds;
    for (const char* folder : {ENG_RESOURCES_DIR, ENG_TEST_DATA_DIR})
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string ext = entry.path().extension().string();
            if ((ext == ".mp3" || ext == ".m4a" || ext == ".wav") && entry.path().stem() != "broken")
                sounds.push_back(entry.path());
        }
    ASSERT_GE(sounds.size(), 20u);
    for (const auto& sound : sounds) {
        const double fromHeader = eng::audio::headerLength(sound.string());
        const double fromFfmpeg = eng::desktop::probeDuration(sound.string());
        ASSERT_GT(fromFfmpeg, 0) << sound;
        EXPECT_NEAR(fromHeader, fromFfmpeg, 1e-3) << sound;
        EXPECT_EQ(frames(fromHeader), frames(fromFfmpeg)) << sound;
    }
}

TEST(SoundLength, ADamagedOrForeignHeaderTellsNothing) {
    const std::string path = ::testing::TempDir() + "sound-length-case";
    const std::vector<std::string> cases = {
        "",                                                          // empty
        std::string("RIFF\x10\0\0\0WAVEfmt ", 16),                   // no data chunk
        std::string("ID3\x03\0\0\x7f\x7f\x7f\x7f", 10),              // a tag reaching past the file
        std::string("\xff\xfb\x90\x64", 4) + std::string(40, '\0'),  // a frame without Xing/Info
        std::string("\0\0\0\x10"
                    "ftypM4A \0\0\0\0",
                    16),  // MPEG-4 without a movie header
        std::string("\0\0\0\x18"
                    "ftypM4A \0\0\0\0\0\0\0\x08moov",
                    24) +
            std::string("\xff\xff\xff\xff"
                        "mvhd",
                        8),  // a box larger than its parent
        "Ogg or anything else",
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << cases[i];
        EXPECT_LT(eng::audio::headerLength(path), 0) << "case " << i;
    }
    EXPECT_LT(eng::audio::headerLength(path + "-missing"), 0);
    EXPECT_LT(eng::audio::headerLength(ENG_TEST_DATA_DIR "/broken.m4a"), 0);
}
