// The backend without a sound device. Time is counted in AudioEngine::update() calls, one per frame of
// 1/60 s: a sound that does not loop ends after the length its file's header gives (one second when
// the header gives none), paused time not counted. Lengths are read once per file, from the file's own
// header where it tells (the game's sounds all do), else through the probe the host gave (FFmpeg on
// the desktop).
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoundLength.h"

namespace eng::audio {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kUnknownLengthSeconds = 1.0;

struct Playing {
    long framesLeft = 0;  // < 0: loops forever
    bool paused = false;
    bool ended() const { return framesLeft == 0; }
    void tick() {
        if (!paused && framesLeft > 0) --framesLeft;
    }
};

class SilentBackend : public AudioEngine::Backend {
public:
    explicit SilentBackend(AudioEngine::LengthProbe probe) : _probe(probe) {}

    bool playMusic(const std::string& path, bool loop, float) override {
        _music = Playing{loop ? -1 : framesOf(path)};
        _hasMusic = true;
        return true;
    }
    void stopMusic() override { _hasMusic = false; }
    void pauseMusic() override { _music.paused = true; }
    void resumeMusic() override { _music.paused = false; }
    void setMusicVolume(float) override {}
    bool musicEnded() override { return _hasMusic && _music.ended(); }

    bool playEffect(unsigned id, const std::string& path, bool loop, float, float, float) override {
        _effects[id] = Playing{loop ? -1 : framesOf(path)};
        return true;
    }
    void pauseEffect(unsigned id) override {
        if (auto it = _effects.find(id); it != _effects.end()) it->second.paused = true;
    }
    void resumeEffect(unsigned id) override {
        if (auto it = _effects.find(id); it != _effects.end()) it->second.paused = false;
    }
    void stopEffect(unsigned id) override { _effects.erase(id); }
    void setEffectVolume(unsigned, float) override {}
    bool effectEnded(unsigned id) override {
        auto it = _effects.find(id);
        if (it == _effects.end() || !it->second.ended()) return false;
        _effects.erase(it);
        return true;
    }
    void preloadEffect(const std::string& path) override { framesOf(path); }

    void tick() override {
        if (_hasMusic) _music.tick();
        for (auto& [id, effect] : _effects) effect.tick();
    }

private:
    long framesOf(const std::string& path) {
        auto it = _frames.find(path);
        if (it != _frames.end()) return it->second;
        double seconds = headerLength(path);
        if (!(seconds > 0) && _probe) seconds = _probe(path);
        if (!(seconds > 0)) seconds = kUnknownLengthSeconds;
        long frames = std::max(1L, std::lround(std::ceil(seconds / kFrameSeconds - 1e-6)));
        _frames.emplace(path, frames);
        return frames;
    }

    AudioEngine::LengthProbe _probe;
    std::unordered_map<std::string, long> _frames;
    std::unordered_map<unsigned, Playing> _effects;
    Playing _music;
    bool _hasMusic = false;
};

}  // namespace

std::unique_ptr<AudioEngine::Backend> makeSilentBackend(AudioEngine::LengthProbe probe) {
    return std::make_unique<SilentBackend>(probe);
}

}  // namespace eng::audio
