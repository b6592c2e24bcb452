// The audio engine's observable state, the same whichever backend makes the noise.
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/audio/AudioBackend.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace eng {

namespace {

float clampVolume(float v) {
    // std::clamp would let NaN through, so it is turned into silence first.
    return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
}

// Holds the engine in a pointer so that destroyInstance() can drop it and the next getInstance()
// can build a fresh one.
std::unique_ptr<AudioEngine>& sharedEngine() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}

}  // namespace

// The effects list here is the live one. The list inside state is filled only in the copy that
// AudioEngine::state() returns.
struct AudioEngine::Impl {
    struct Effect {
        unsigned id;
        std::string file;
        bool loop, paused;
        // The effect's own volume, kept apart so that setEffectsVolume() can work out the product
        // again.
        float gain;
    };

    State state;
    std::vector<Effect> effects;
    // Raised before use, so the first id is 1 and 0 is free to mean that nothing was started.
    unsigned lastId = 0;
    std::unordered_set<std::string> reported;  // files already named in a log line

    // The full path of a sound, or empty (logging the name once) when it is not among the resources.
    std::string resolve(const std::string& file) {
        std::string path = file.empty() ? std::string() : FileUtils::getInstance().fullPathForFilename(file);
        // insert() reports true only for a new name. The set is shared with reportUnplayable(), so
        // a file gets one log line whichever way it fails.
        if (path.empty() && reported.insert(file).second)
            log("AUDIO: sound \"%s\" not found; it stays silent", file.c_str());
        return path;
    }
    void reportUnplayable(const std::string& file) {
        if (reported.insert(file).second)
            log("AUDIO: sound \"%s\" cannot be played; it stays silent", file.c_str());
    }

    // The pointer goes into the vector and holds only until an effect is added or removed.
    Effect* find(unsigned id) {
        auto it = std::find_if(effects.begin(), effects.end(), [id](const Effect& e) { return e.id == id; });
        return it == effects.end() ? nullptr : &*it;
    }
    void erase(unsigned id) {
        std::erase_if(effects, [id](const Effect& e) { return e.id == id; });
    }
    // File name and looping flag stay, so the state still tells what was last asked for.
    void stopMusicState() {
        state.musicPlaying = false;
        state.musicPaused = false;
    }
};

AudioEngine::AudioEngine() : _backend(audio::makeSilentBackend()), _impl(std::make_unique<Impl>()) {}

AudioEngine::~AudioEngine() {
    // The backend goes first: it may still be playing samples the engine knows about.
    _backend.reset();
}

AudioEngine& AudioEngine::getInstance() {
    auto& engine = sharedEngine();
    if (!engine) engine.reset(new AudioEngine());
    return *engine;
}

void AudioEngine::destroyInstance() {
    sharedEngine().reset();
}

void AudioEngine::useSilentBackend(LengthProbe probe) {
    useBackend(audio::makeSilentBackend(probe));
}

// Everything is stopped through the old backend before it is replaced, since the running sounds
// are known only to it. Volumes are kept and reach the new backend with the next play call. A null
// backend gives the silent one.
void AudioEngine::useBackend(std::unique_ptr<Backend> backend) {
    AudioEngine& engine = getInstance();
    engine.stopAllEffects();
    engine.stopBackgroundMusic();
    engine._backend = backend ? std::move(backend) : audio::makeSilentBackend();
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    State& s = _impl->state;
    // The old music stops even when the new file turns out to be missing or unplayable, and the
    // new name is recorded in either case.
    if (s.musicPlaying) _backend->stopMusic();
    s.musicFile = file;
    s.musicLooping = loop;
    _impl->stopMusicState();
    std::string path = _impl->resolve(file);
    if (path.empty()) return;
    if (!_backend->playMusic(path, loop, s.musicVolume)) {
        _impl->reportUnplayable(file);
        return;
    }
    s.musicPlaying = true;
}

void AudioEngine::stopBackgroundMusic() {
    if (_impl->state.musicPlaying) _backend->stopMusic();
    _impl->stopMusicState();
}

void AudioEngine::pauseBackgroundMusic() {
    State& s = _impl->state;
    // Only real changes reach the backend: pausing twice, or without music, does nothing.
    if (!s.musicPlaying || s.musicPaused) return;
    _backend->pauseMusic();
    s.musicPaused = true;
}

void AudioEngine::resumeBackgroundMusic() {
    State& s = _impl->state;
    if (!s.musicPlaying || !s.musicPaused) return;
    _backend->resumeMusic();
    s.musicPaused = false;
}

// Works without music too: the value is stored and handed over by the next playBackgroundMusic().
void AudioEngine::setBackgroundMusicVolume(float volume) {
    _impl->state.musicVolume = clampVolume(volume);
    _backend->setMusicVolume(_impl->state.musicVolume);
}

float AudioEngine::getBackgroundMusicVolume() const {
    return _impl->state.musicVolume;
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    // Paused music counts as not playing here, although musicPlaying stays true in the state.
    return _impl->state.musicPlaying && !_impl->state.musicPaused;
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // Recorded before the lookup, so requests that then fail are listed as well.
    _impl->state.started.push_back(file);
    std::string path = _impl->resolve(file);
    if (path.empty()) return 0;
    gain = clampVolume(gain);
    pan = std::isnan(pan) ? 0.f : std::clamp(pan, -1.f, 1.f);
    // Written as a negation so that NaN is caught together with zero and negative values.
    if (!(pitch > 0)) pitch = 1.f;
    // The id is used up even if the backend refuses the file: after a refused 5 the next effect
    // gets 6.
    unsigned id = ++_impl->lastId;
    // An effects volume of 0.5 and a gain of 0.8 reach the backend as 0.4.
    if (!_backend->playEffect(id, path, loop, pitch, pan, _impl->state.effectsVolume * gain)) {
        _impl->reportUnplayable(file);
        return 0;
    }
    _impl->effects.push_back({id, file, loop, false, gain});
    return id;
}

void AudioEngine::pauseEffect(unsigned id) {
    Impl::Effect* e = _impl->find(id);
    if (!e || e->paused) return;
    _backend->pauseEffect(id);
    e->paused = true;
}

void AudioEngine::resumeEffect(unsigned id) {
    Impl::Effect* e = _impl->find(id);
    if (!e || !e->paused) return;
    _backend->resumeEffect(id);
    e->paused = false;
}

void AudioEngine::stopEffect(unsigned id) {
    // An id that is unknown or whose effect has ended is ignored, so callers may keep old ids.
    if (!_impl->find(id)) return;
    _backend->stopEffect(id);
    _impl->erase(id);
}

void AudioEngine::pauseAllEffects() {
    // pauseEffect() changes only a flag, so the list can be walked meanwhile.
    for (const auto& e : _impl->effects) pauseEffect(e.id);
}

void AudioEngine::resumeAllEffects() {
    for (const auto& e : _impl->effects) resumeEffect(e.id);
}

void AudioEngine::stopAllEffects() {
    // Goes to the backend directly, because stopEffect() erases from the list and would break this
    // loop.
    for (const auto& e : _impl->effects) _backend->stopEffect(e.id);
    _impl->effects.clear();
}

void AudioEngine::setEffectsVolume(float volume) {
    _impl->state.effectsVolume = clampVolume(volume);
    // Running effects are adjusted at once, each with its own gain.
    for (const auto& e : _impl->effects) _backend->setEffectVolume(e.id, _impl->state.effectsVolume * e.gain);
}

float AudioEngine::getEffectsVolume() const {
    return _impl->state.effectsVolume;
}

void AudioEngine::preloadEffect(const std::string& file) {
    // A missing file is logged here, and playing it later does not log it again.
    std::string path = _impl->resolve(file);
    if (!path.empty()) _backend->preloadEffect(path);
}

AudioEngine::State AudioEngine::state() const {
    State s = _impl->state;
    s.effects.reserve(_impl->effects.size());
    for (const auto& e : _impl->effects) s.effects.push_back({e.id, e.file, e.loop, e.paused});
    return s;
}

void AudioEngine::update() {
    // The backend's clock moves first, so a sound that ends in this tick is noticed in the same
    // call.
    _backend->tick();
    if (_impl->state.musicPlaying && _backend->musicEnded()) {
        _backend->stopMusic();
        _impl->stopMusicState();
    }
    // Effects that ended by themselves are just dropped from the list; from then on their ids are
    // unknown to the calls above.
    std::erase_if(_impl->effects, [this](const Impl::Effect& e) { return _backend->effectEnded(e.id); });
}

}  // namespace eng
