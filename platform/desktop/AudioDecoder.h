// Sound files read through FFmpeg: whole-file decoding to interleaved 16-bit PCM (for the MPEG-4 audio
// files SDL2_mixer cannot read) and the length a file's header gives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng::desktop {

/// Decodes every audio frame of `path` to signed 16-bit samples, interleaved, at the given rate and
/// channel count. Nothing (and one log line) when the file cannot be decoded.
std::optional<std::vector<int16_t>> decodeToPcm(const std::string& path, int sampleRate, int channels);

/// The length in seconds from the file's header (or its stream), or a negative value when unknown.
double probeDuration(const std::string& path);

}  // namespace eng::desktop
