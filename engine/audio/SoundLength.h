// A sound's length read from its own header, without a decoder: the RIFF WAVE header, an MP3's
// Xing/Info frame count, an MPEG-4 file's movie header. The silent backend asks here first, so a
// run without a sound device never needs FFmpeg for the game's sounds.
#pragma once

#include <string>

namespace eng::audio {

/// Seconds, or a negative value when the header does not tell (another format, a damaged file).
double headerLength(const std::string& path);

}  // namespace eng::audio
