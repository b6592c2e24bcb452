// Background music and sound effects.
//
// Effects return an id that is never reused within a run; unknown or finished ids are ignored. Volumes
// are clamped to 0..1. The engine's own backend is silent, with the same observable state as a real
// one; a host with a sound device installs its backend (AudioBackend.h) with useBackend. A missing
// sound logs its name once and stays silent (playEffect returns 0). The silent backend counts time in
// update() calls of 1/60 s: a sound that does not loop ends after the length its file's header gives
// (or the host's probe, or one second), paused time not counted.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioEngine {
public:
    class Backend;
    /// The length in seconds of a sound file whose header tells none; negative when unknown.
    using LengthProbe = double (*)(const std::string& path);

    static AudioEngine& getInstance();
    /// Chooses the backend; the host calls one of these once before the game starts (default: silent
    /// without a probe). Whatever was playing stops.
    static void useSilentBackend(LengthProbe probe = nullptr);
    static void useBackend(std::unique_ptr<Backend> backend);
    static void destroyInstance();

    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const;
    bool isBackgroundMusicPlaying() const;

    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.f, float pan = 0.f,
                        float gain = 1.f);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const;
    void preloadEffect(const std::string& file);

    /// What the runner's dump shows.
    struct EffectState {
        unsigned id;
        std::string file;
        bool loop, paused;
    };
    struct State {
        std::string musicFile;
        bool musicLooping = false, musicPlaying = false, musicPaused = false;
        float musicVolume = 1.f, effectsVolume = 1.f;
        std::vector<EffectState> effects;  // playing or paused
        std::vector<std::string> started;  // every effect file started so far, in order
    };
    State state() const;
    /// The host calls this every frame: effects that ended by themselves free their ids.
    void update();

    ~AudioEngine();

private:
    AudioEngine();
    std::unique_ptr<Backend> _backend;
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace eng
