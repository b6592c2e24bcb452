// The particle system node: reads its description, finds its picture and hands the simulation
// (ParticleEmitter) the node's transform every frame. All particles go out as one batch.
//
// The description's source position becomes the node's starting position (the game moves it from
// there). Colours are premultiplied like every picture, so a description's source factor SRC_ALPHA
// is drawn as ONE; every other factor is applied as written.
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"

namespace eng {

namespace {

unsigned g_systemsMade = 0;  // seeds each system's variances, so a run repeats exactly

BlendFunc drawnBlend(const BlendFunc& described) {
    BlendFunc b = described;
    if (b.src == blend::SRC_ALPHA) b.src = blend::ONE;
    return b;
}

std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The embedded picture, decoded once per description file and kept in the texture cache.
Texture2D* embeddedTexture(const particles::ParticleConfig& config, const std::string& plistPath) {
    static std::unordered_set<std::string> broken;
    const std::string key = "particle-image:" + plistPath;
    TextureCache& cache = TextureCache::getInstance();
    if (Texture2D* cached = cache.getTextureForKey(key)) return cached;
    if (broken.count(key)) return nullptr;
    Texture2D* texture = nullptr;
    if (auto bytes = particles::decodeEmbeddedImage(config.textureImageData)) {
        auto* image = new Image();
        if (image->initWithImageData(bytes->data(), bytes->size())) texture = cache.addImage(image, key);
        image->release();
    }
    if (!texture) {
        broken.insert(key);
        log("PARTICLES: the picture embedded in %s is damaged; using \"%s\"", plistPath.c_str(),
            config.textureFileName.c_str());
    }
    return texture;
}

bool insideResources(const std::string& path) {
    for (const std::string& folder : FileUtils::getInstance().getSearchPaths())
        if (path.rfind(folder, 0) == 0) return true;
    return false;
}

// The picture is named relative to the description's folder, or found along the search path. A
// description is outside data: a name that leads out of the resources folder ("../../etc/passwd", an
// absolute path from the machine it was made on) is looked for there by its file name alone.
Texture2D* textureFor(const particles::ParticleConfig& config, const std::string& plistPath) {
    if (!config.textureImageData.empty())
        if (Texture2D* t = embeddedTexture(config, plistPath)) return t;
    if (config.textureFileName.empty()) return nullptr;
    namespace fs = std::filesystem;
    const fs::path named = fs::path(config.textureFileName).lexically_normal();
    const std::string beside = (fs::path(folderOf(plistPath)) / named).lexically_normal().string();
    if (!named.is_absolute() && insideResources(beside) && FileUtils::getInstance().isFileExist(beside))
        return TextureCache::getInstance().addImage(beside);
    if (named.is_absolute() || named.empty() || *named.begin() == "..") {
        const std::string file = named.filename().string();
        log("PARTICLES: the picture \"%s\" of %s lies outside the resources folder; looking for \"%s\" there",
            config.textureFileName.c_str(), plistPath.c_str(), file.c_str());
        return file.empty() ? nullptr : TextureCache::getInstance().addImage(file);
    }
    return TextureCache::getInstance().addImage(named.string());
}

}  // namespace

struct ParticleSystemQuad::Impl {
    particles::ParticleEmitter emitter;
    RefPtr<Texture2D> texture;
    BlendFunc blend;
    std::vector<Quad> quads;  // kept between frames so drawing does not allocate

    explicit Impl(const particles::ParticleConfig& config)
        : emitter(config, g_systemsMade++), blend(drawnBlend(config.blend)) {}
};

ParticleSystemQuad::ParticleSystemQuad() = default;

ParticleSystemQuad::~ParticleSystemQuad() {
    delete _impl;
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    auto* system = new ParticleSystemQuad();
    system->init();
    system->_plistFile = plistFile;

    std::optional<particles::ParticleConfig> config;
    const std::string path = FileUtils::getInstance().fullPathForFilename(plistFile);
    std::string error = "not found";
    if (!path.empty()) {
        bool ok = false;
        std::vector<uint8_t> data = FileUtils::getInstance().getDataFromFile(path, &ok);
        if (ok)
            config = particles::parseParticleConfig(reinterpret_cast<const char*>(data.data()), data.size(),
                                                    error);
        else
            error = "cannot be read";
    }
    if (config) {
        system->_impl = new Impl(*config);
        system->_loaded = true;
        system->setPosition(config->sourcePosition);
        system->_impl->texture = textureFor(*config, path);
    } else {
        log("PARTICLES: \"%s\" %s%s; the system stays empty", plistFile.c_str(),
            error == "not found" || error == "cannot be read" ? "" : "is broken: ", error.c_str());
        system->_impl = new Impl(particles::ParticleConfig{});
        system->_impl->emitter.stop();
    }
    system->_active = system->_impl->emitter.isActive();
    system->autorelease();
    return system;
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int count) {
    auto* system = new ParticleSystemQuad();
    system->init();
    particles::ParticleConfig config;
    config.maxParticles = std::clamp(count, 0, particles::kMaxParticleCount);
    system->_impl = new Impl(config);
    system->_loaded = true;
    system->autorelease();
    return system;
}

void ParticleSystemQuad::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystemQuad::stopSystem() {
    _impl->emitter.stop();
    _active = false;
}

void ParticleSystemQuad::resetSystem() {
    _impl->emitter.reset();
    _active = true;
}

bool ParticleSystemQuad::isEmpty() const {
    return _impl->emitter.particleCount() == 0;
}
int ParticleSystemQuad::getParticleCount() const {
    return _impl->emitter.particleCount();
}
void ParticleSystemQuad::setDuration(float d) {
    _impl->emitter.config().duration = d;
}
float ParticleSystemQuad::getDuration() const {
    return _impl->emitter.config().duration;
}
void ParticleSystemQuad::setEmissionRate(float r) {
    _impl->emitter.setEmissionRate(r);
}
float ParticleSystemQuad::getEmissionRate() const {
    return _impl->emitter.emissionRate();
}
void ParticleSystemQuad::setTotalParticles(int n) {
    _impl->emitter.setTotalParticles(n);
}
int ParticleSystemQuad::getTotalParticles() const {
    return _impl->emitter.totalParticles();
}
void ParticleSystemQuad::setSourcePosition(const Vec2& p) {
    _impl->emitter.setSourcePosition(p);
}
void ParticleSystemQuad::setPosVar(const Vec2& v) {
    _impl->emitter.config().sourcePositionVariance = v;
}
void ParticleSystemQuad::setBlendFunc(const BlendFunc& b) {
    _impl->blend = b;
}
const BlendFunc& ParticleSystemQuad::getBlendFunc() const {
    return _impl->blend;
}
void ParticleSystemQuad::setTexture(Texture2D* texture) {
    _impl->texture = texture;
}
Texture2D* ParticleSystemQuad::getTexture() const {
    return _impl->texture.get();
}

void ParticleSystemQuad::update(float dt) {
    particles::ParticleEmitter& emitter = _impl->emitter;
    emitter.update(dt, getNodeToWorldTransform(), _positionType == PositionType::FREE);
    _active = emitter.isActive();
    if (!_active && emitter.particleCount() == 0 && _autoRemoveOnFinish && getParent()) {
        // Removal may free the node while its own update runs: keep it alive to the frame's end.
        retain();
        autorelease();
        unscheduleUpdate();
        removeFromParent();
    }
}

void ParticleSystemQuad::draw(Renderer& renderer, const AffineTransform& transform) {
    if (_impl->emitter.particleCount() == 0) return;
    const Color4F tint{_displayedColor.r / 255.f, _displayedColor.g / 255.f, _displayedColor.b / 255.f,
                       _displayedOpacity / 255.f};
    _impl->emitter.buildQuads(transform, _positionType == PositionType::FREE, tint, _impl->quads);
    if (_impl->quads.empty()) return;
    Texture2D* texture = _impl->texture.get();
    renderer.addQuads(_impl->quads.data(), _impl->quads.size(), texture, _impl->blend,
                      texture ? ShaderKind::TextureColor : ShaderKind::Color);
}

}  // namespace eng
