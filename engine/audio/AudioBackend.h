// What plays the sounds behind AudioEngine. The engine keeps the observable state (ids, files, volumes,
// paused flags) and asks the backend to make or fake the noise; the backend reports what has ended.
// The engine has only the silent backend; a host that has a sound device implements this interface
// (the desktop's on SDL2_mixer, platform/desktop/MixerBackend.cpp) and installs it with
// AudioEngine::useBackend.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace eng {

class AudioEngine::Backend {
public:
    virtual ~Backend() = default;

    /// `path` is a full path that exists. False when the file cannot be played.
    virtual bool playMusic(const std::string& path, bool loop, float volume) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    /// True once music started without looping has played to its end.
    virtual bool musicEnded() = 0;

    /// `volume` is the effects volume times the effect's gain. False when the file cannot be played.
    virtual bool playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                            float volume) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void setEffectVolume(unsigned id, float volume) = 0;
    /// True once the effect has played to its end by itself.
    virtual bool effectEnded(unsigned id) = 0;
    virtual void preloadEffect(const std::string& path) = 0;

    /// Called once per AudioEngine::update(), before the ended checks.
    virtual void tick() {}
};

namespace audio {
/// Counts each sound's length in update() calls instead of playing it. `probe` gives the length of a
/// file whose header tells none (null: such a sound lasts one second).
std::unique_ptr<AudioEngine::Backend> makeSilentBackend(AudioEngine::LengthProbe probe = nullptr);
}  // namespace audio

}  // namespace eng
