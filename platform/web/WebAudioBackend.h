// The sound device of the page: Web Audio through audio.js. The browser decodes the game's .mp3 and
// .m4a files itself. Browsers let a page sound only after the first touch (or click or key): until
// then one-shot effects are skipped quietly (they end at once), while the music and looping effects
// wait and start at that first touch.
#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace eng::web {

std::unique_ptr<AudioEngine::Backend> makeWebAudioBackend();

}  // namespace eng::web
