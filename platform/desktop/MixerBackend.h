// The desktop's sound device behind the engine's AudioEngine: SDL2_mixer mixes, FFmpeg decodes the
// MPEG-4 audio it cannot read (AudioDecoder.h). The host installs it with AudioEngine::useBackend.
#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace eng::desktop {

/// Null (and one log line) when no audio device opens.
std::unique_ptr<AudioEngine::Backend> makeMixerBackend();

}  // namespace eng::desktop
