// The particle simulation of one system, apart from the scene graph: emission, motion in the gravity
// and radius modes, and the quads of the live particles. Sizes and offsets are in the node's own units.
#pragma once

#include <random>
#include <vector>

#include "engine/particles/ParticleConfig.h"
#include "engine/render/Renderer.h"

namespace eng::particles {

class ParticleEmitter {
public:
    /// `seed` makes the variances repeatable. In update() and buildQuads(), `freeInWorld` keeps each
    /// particle at the world place where it was born; otherwise particles move with the node.
    ParticleEmitter(const ParticleConfig& config, unsigned seed);

    const ParticleConfig& config() const { return _config; }
    ParticleConfig& config() { return _config; }

    /// Emits (while active) and moves the particles by dt. `nodeToWorld` places new free particles.
    void update(float dt, const AffineTransform& nodeToWorld, bool freeInWorld);
    /// The live particles as quads (premultiplied colour times `tint`); `nodeToWorld` is the node's
    /// transform now. Reuses `out`'s storage.
    void buildQuads(const AffineTransform& nodeToWorld, bool freeInWorld, const Color4F& tint,
                    std::vector<Quad>& out) const;

    void stop();
    void reset();
    bool isActive() const { return _active; }
    int particleCount() const { return int(_particles.size()); }
    void setTotalParticles(int n);
    int totalParticles() const { return _capacity; }
    float emissionRate() const { return _emissionRate; }
    void setEmissionRate(float r) { _emissionRate = std::max(0.f, r); }
    void setSourcePosition(const Vec2& p) { _sourcePosition = p; }

private:
    struct Particle {
        Vec2 origin;  // where it was born: world point when free, node point otherwise
        Vec2 pos;     // offset from the origin, node units
        Vec2 direction;
        float radialAccel, tangentialAccel;
        float angle, degreesPerSecond, radius, deltaRadius;  // radius mode (angle in radians)
        Color4F color, deltaColor;
        float size, deltaSize, rotation, deltaRotation;
        float life;
    };
    void emit(const AffineTransform& nodeToWorld, bool freeInWorld);
    float spread() { return _spread(_random); }

    ParticleConfig _config;
    std::vector<Particle> _particles;
    int _capacity;
    float _emissionRate;
    float _emitCounter = 0, _elapsed = 0;
    bool _active = true;
    Vec2 _sourcePosition;
    std::minstd_rand _random;
    std::uniform_real_distribution<float> _spread{-1.f, 1.f};
};

}  // namespace eng::particles
