// Particle systems from property-list particle descriptions (the widespread XML format): gravity and
// radius emitter modes, colours, sizes and spins with variances, life span, emission rate, duration
// (-1 endless), blend factors, the texture by file name or embedded base64 + gzip image data (decoded
// once per file and cached). Drawn as one batch. A broken description logs and gives an empty system.
// The description's source position becomes the node's starting position; setSourcePosition moves the
// emitter within the node. Colours are premultiplied, so a description's source factor SRC_ALPHA is
// drawn as ONE (getBlendFunc gives the factors drawn). FREE particles stay where they were born in the
// world; RELATIVE and GROUPED ones move with the node. Variances come from the system's own seeded
// generator, never the game's random source. Updates run from onEnter (scheduleUpdate).
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace eng {

class Texture2D;

class ParticleSystemQuad : public Node {
public:
    enum class PositionType { FREE, RELATIVE, GROUPED };
    enum class Mode { GRAVITY, RADIUS };
    static constexpr float DURATION_INFINITY = -1.f;

    /// Never null: an empty system (and one log line) when the file is missing or broken.
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* createWithTotalParticles(int count);
    const char* className() const override { return "ParticleSystemQuad"; }
    ~ParticleSystemQuad() override;

    void stopSystem();
    void resetSystem();
    bool isActive() const { return _active; }
    bool isEmpty() const;
    int getParticleCount() const;
    void setPositionType(PositionType t) { _positionType = t; }
    PositionType getPositionType() const { return _positionType; }
    void setAutoRemoveOnFinish(bool on) { _autoRemoveOnFinish = on; }
    void setDuration(float d);
    float getDuration() const;
    void setEmissionRate(float r);
    float getEmissionRate() const;
    void setTotalParticles(int n);
    int getTotalParticles() const;
    void setSourcePosition(const Vec2& p);
    void setPosVar(const Vec2& v);
    void setBlendFunc(const BlendFunc& b);
    const BlendFunc& getBlendFunc() const;
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const;
    /// The description file it came from (for the runner's dump).
    const std::string& getPlistFile() const { return _plistFile; }
    /// False when the description could not be read (an empty system).
    bool isLoaded() const { return _loaded; }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;
    void onEnter() override;

protected:
    ParticleSystemQuad();
    struct Impl;
    Impl* _impl = nullptr;
    std::string _plistFile;
    PositionType _positionType = PositionType::FREE;
    bool _active = true, _autoRemoveOnFinish = false, _loaded = false;
};

}  // namespace eng
