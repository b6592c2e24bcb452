// Background music and sound effects.
//
// Effects return an id that is never reused within a run; unknown or finished ids are ignored. Volumes
// are clamped to 0..1. A real backend on SDL2_mixer (MP3, WAV, Ogg; .m4a decoded once by FFmpeg into
// cached PCM) and a silent backend with the same observable state, chosen by the host (--mute) or when
// no audio device opens. A missing sound logs its name once and stays silent (playEffect returns 0).
// The silent backend counts time in update() calls of 1/60 s: a sound that does not loop ends after
// the length its file's header gives (one second when the header gives none), paused time not
// counted. The device backend does not apply pitch.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioEngine {
public:
    static AudioEngine& getInstance();
    /// Chooses the backend; the host calls it once before the game starts (default: silent).
    static void useSilentBackend();
    /// False (and the silent backend, with one log line) when no audio device opens.
    static bool useDeviceBackend();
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

    class Backend;
    ~AudioEngine();

private:
    AudioEngine();
    std::unique_ptr<Backend> _backend;
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace eng
