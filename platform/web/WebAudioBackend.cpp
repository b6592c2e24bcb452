/*
 * Passes the audio engine's backend calls on to script functions, with one number naming the voice
 * each call is for. Music and effects share the same functions and differ only in that number, so
 * the class keeps no state of its own. Paths cross as C strings, and the script's integer answer
 * about an ended voice becomes a bool.
 */
#include "platform/web/WebAudioBackend.h"

namespace eng::web {

// audio.js; a voice is 0 for the music, an effect's id otherwise.
extern "C" {
void korvalinAudioPlay(unsigned voice, const char* path, int loop, float pitch, float pan, float volume);
void korvalinAudioStop(unsigned voice);
void korvalinAudioPause(unsigned voice);
void korvalinAudioResume(unsigned voice);
void korvalinAudioVolume(unsigned voice, float volume);
int korvalinAudioEnded(unsigned voice);
void korvalinAudioPreload(const char* path);
}

namespace {

// An effect with id 0 would act on the music's voice, so effect ids must not be 0.
constexpr unsigned kMusic = 0;

class WebAudioBackend final : public AudioEngine::Backend {
public:
    bool playMusic(const std::string& path, bool loop, float volume) override {
        korvalinAudioPlay(kMusic, path.c_str(), loop, 1.f, 0.f, volume);
        // The script function returns nothing, so true means the request was passed on, not that
        // the sound was found or decoded. An ended voice is learnt later through musicEnded or
        // effectEnded.
        return true;
    }
    void stopMusic() override { korvalinAudioStop(kMusic); }
    void pauseMusic() override { korvalinAudioPause(kMusic); }
    void resumeMusic() override { korvalinAudioResume(kMusic); }
    void setMusicVolume(float volume) override { korvalinAudioVolume(kMusic, volume); }
    bool musicEnded() override { return korvalinAudioEnded(kMusic) != 0; }

    bool playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                    float volume) override {
        korvalinAudioPlay(id, path.c_str(), loop, pitch, pan, volume);
        return true;
    }
    void pauseEffect(unsigned id) override { korvalinAudioPause(id); }
    void resumeEffect(unsigned id) override { korvalinAudioResume(id); }
    void stopEffect(unsigned id) override { korvalinAudioStop(id); }
    void setEffectVolume(unsigned id, float volume) override { korvalinAudioVolume(id, volume); }
    bool effectEnded(unsigned id) override { return korvalinAudioEnded(id) != 0; }
    void preloadEffect(const std::string& path) override { korvalinAudioPreload(path.c_str()); }
};

}  // namespace

std::unique_ptr<AudioEngine::Backend> makeWebAudioBackend() {
    return std::make_unique<WebAudioBackend>();
}

}  // namespace eng::web
