// The backend on the sound device: SDL2_mixer mixes; MP3, WAV and Ogg load through SDL2_mixer, MPEG-4
// audio (.m4a) is decoded once by FFmpeg into PCM of the device's format and cached. Music in .m4a
// plays as a looping chunk on a channel kept for it. Effects get the next free channel (more are
// allocated when all are busy). Pitch is not applied: the game plays every sound at pitch 1.
#include <SDL.h>
#include <SDL_mixer.h>

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/base/Log.h"
#include "platform/desktop/AudioDecoder.h"
#include "platform/desktop/MixerBackend.h"

namespace eng::desktop {

namespace {

constexpr int kMusicChannel = 0;  // reserved for .m4a music
constexpr int kFirstChannels = 32;

bool isMpeg4Audio(const std::string& path) {
    auto dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    const char* ext = path.c_str() + dot + 1;
    return strcasecmp(ext, "m4a") == 0 || strcasecmp(ext, "mp4") == 0 || strcasecmp(ext, "aac") == 0;
}

int mixVolume(float v) {
    return int(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}

// A sound ready to mix: SDL2_mixer's own chunk, or one over PCM that FFmpeg decoded.
struct Sound {
    Mix_Chunk* chunk = nullptr;
    std::vector<int16_t> pcm;  // owns the samples of a chunk made with Mix_QuickLoad_RAW
};

class MixerBackend : public AudioEngine::Backend {
public:
    MixerBackend(int rate, int channels) : _rate(rate), _channelCount(channels) {
        Mix_AllocateChannels(kFirstChannels);
        Mix_ReserveChannels(1);
    }
    ~MixerBackend() override {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (_music) Mix_FreeMusic(_music);
        for (auto& [path, sound] : _sounds)
            if (sound.chunk) Mix_FreeChunk(sound.chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool playMusic(const std::string& path, bool loop, float volume) override {
        stopMusic();
        if (isMpeg4Audio(path)) {
            Sound* sound = load(path);
            if (!sound) return false;
            Mix_Volume(kMusicChannel, mixVolume(volume));
            _musicOnChannel = Mix_PlayChannel(kMusicChannel, sound->chunk, loop ? -1 : 0) == kMusicChannel;
            return _musicOnChannel;
        }
        _music = Mix_LoadMUS(path.c_str());
        if (!_music) {
            log("AUDIO: cannot load music %s: %s", path.c_str(), Mix_GetError());
            return false;
        }
        Mix_VolumeMusic(mixVolume(volume));
        if (Mix_PlayMusic(_music, loop ? -1 : 1) != 0) {
            log("AUDIO: cannot play music %s: %s", path.c_str(), Mix_GetError());
            stopMusic();
            return false;
        }
        return true;
    }
    void stopMusic() override {
        if (_musicOnChannel) Mix_HaltChannel(kMusicChannel);
        _musicOnChannel = false;
        if (_music) {
            Mix_HaltMusic();
            Mix_FreeMusic(_music);
            _music = nullptr;
        }
    }
    void pauseMusic() override {
        if (_musicOnChannel) Mix_Pause(kMusicChannel);
        if (_music) Mix_PauseMusic();
    }
    void resumeMusic() override {
        if (_musicOnChannel) Mix_Resume(kMusicChannel);
        if (_music) Mix_ResumeMusic();
    }
    void setMusicVolume(float volume) override {
        Mix_Volume(kMusicChannel, mixVolume(volume));
        Mix_VolumeMusic(mixVolume(volume));
    }
    bool musicEnded() override {
        if (_musicOnChannel) return Mix_Playing(kMusicChannel) == 0;
        return _music && Mix_PlayingMusic() == 0;
    }

    bool playEffect(unsigned id, const std::string& path, bool loop, float, float pan,
                    float volume) override {
        Sound* sound = load(path);
        if (!sound) return false;
        int channel = Mix_PlayChannel(-1, sound->chunk, loop ? -1 : 0);
        if (channel < 0) {  // every channel busy: make more
            Mix_AllocateChannels(Mix_AllocateChannels(-1) * 2);
            channel = Mix_PlayChannel(-1, sound->chunk, loop ? -1 : 0);
        }
        if (channel < 0) {
            log("AUDIO: no channel for %s: %s", path.c_str(), Mix_GetError());
            return false;
        }
        // A channel whose effect ended is reused by the mixer: forget the old id.
        std::erase_if(_channels, [channel](const auto& entry) { return entry.second == channel; });
        _channels[id] = channel;
        Mix_Volume(channel, mixVolume(volume));
        auto right = uint8_t(std::lround((pan + 1.f) * 127.5f));
        Mix_SetPanning(channel, uint8_t(255 - right), right);
        return true;
    }
    void pauseEffect(unsigned id) override {
        if (int c = channelOf(id); c >= 0) Mix_Pause(c);
    }
    void resumeEffect(unsigned id) override {
        if (int c = channelOf(id); c >= 0) Mix_Resume(c);
    }
    void stopEffect(unsigned id) override {
        if (int c = channelOf(id); c >= 0) Mix_HaltChannel(c);
        _channels.erase(id);
    }
    void setEffectVolume(unsigned id, float volume) override {
        if (int c = channelOf(id); c >= 0) Mix_Volume(c, mixVolume(volume));
    }
    bool effectEnded(unsigned id) override {
        int c = channelOf(id);
        if (c >= 0 && Mix_Playing(c) != 0) return false;
        _channels.erase(id);
        return true;
    }
    void preloadEffect(const std::string& path) override { load(path); }

private:
    int channelOf(unsigned id) const {
        auto it = _channels.find(id);
        return it == _channels.end() ? -1 : it->second;
    }

    // Loads once per file; a file that fails is remembered too, so it is not retried every time.
    Sound* load(const std::string& path) {
        auto it = _sounds.find(path);
        if (it == _sounds.end()) it = _sounds.emplace(path, decode(path)).first;
        return it->second.chunk ? &it->second : nullptr;
    }

    Sound decode(const std::string& path) {
        Sound sound;
        if (!isMpeg4Audio(path)) {
            sound.chunk = Mix_LoadWAV(path.c_str());
            if (!sound.chunk) log("AUDIO: cannot load %s: %s", path.c_str(), Mix_GetError());
            return sound;
        }
        auto pcm = decodeToPcm(path, _rate, _channelCount);
        if (!pcm) return sound;
        sound.pcm = std::move(*pcm);
        sound.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound.pcm.data()),
                                        Uint32(sound.pcm.size() * sizeof(int16_t)));
        return sound;
    }

    int _rate, _channelCount;
    std::unordered_map<std::string, Sound> _sounds;  // node-based: the PCM stays where the chunk points
    std::unordered_map<unsigned, int> _channels;     // effect id -> mixer channel
    Mix_Music* _music = nullptr;
    bool _musicOnChannel = false;
};

}  // namespace

std::unique_ptr<AudioEngine::Backend> makeMixerBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("AUDIO: no audio device (%s); sound is off", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        log("AUDIO: no audio device (%s); sound is off", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if (format != AUDIO_S16SYS) {
        log("AUDIO: the device's sample format is not 16-bit; sound is off");
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<MixerBackend>(rate, channels);
}

}  // namespace eng::desktop
