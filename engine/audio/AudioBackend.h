// What plays the sounds behind AudioEngine. The engine keeps the observable state (ids, files, volumes,
// paused flags) and asks the backend to make or fake the noise; the backend reports what has ended.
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
std::unique_ptr<AudioEngine::Backend> makeSilentBackend();
/// Null (and one log line) when no audio device opens.
std::unique_ptr<AudioEngine::Backend> makeMixerBackend();
}  // namespace audio

}  // namespace eng
