/*
 * Spawns, ages and moves particles, then turns them into coloured quads. update() first emits what
 * the rate has accrued and then steps every particle, the newborn ones included; buildQuads() only
 * reads the result. A particle born free in the world stores a world-space origin and stays behind
 * when the node moves, while the others store a node-space origin and follow it. Both calls
 * therefore need the same freeInWorld value during a particle's life.
 */
#include "engine/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace eng::particles {

namespace {

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

// The factors r, g, b and a scale each channel's variance: value 0.5, variance 0.2 and factor -1
// give 0.3.
Color4F varied(const ColorRange& range, float r, float g, float b, float a) {
    return {clamp01(range.value.r + range.variance.r * r), clamp01(range.value.g + range.variance.g * g),
            clamp01(range.value.b + range.variance.b * b), clamp01(range.value.a + range.variance.a * a)};
}

// The linear part of a transform (scale and rotation) applied to an offset.
Vec2 linear(const AffineTransform& t, const Vec2& v) {
    return {t.a * v.x + t.c * v.y, t.b * v.x + t.d * v.y};
}

}  // namespace

ParticleEmitter::ParticleEmitter(const ParticleConfig& config, unsigned seed)
    : _config(config),
      _capacity(config.maxParticles),
      _emissionRate(config.emissionRate()),
      _random(seed + 1) {
    _particles.reserve(size_t(_capacity));
}

// Shrinking cuts particles off the end of the list, which is not ordered by age because update()
// fills gaps from the back.
void ParticleEmitter::setTotalParticles(int n) {
    _capacity = std::clamp(n, 0, kMaxParticleCount);
    if (int(_particles.size()) > _capacity) _particles.resize(size_t(_capacity));
    _particles.reserve(size_t(_capacity));
}

// Ends emission only; living particles go on moving in update() until their life runs out. reset()
// is the call that removes them.
void ParticleEmitter::stop() {
    _active = false;
    _elapsed = _config.duration;
    _emitCounter = 0;
}

void ParticleEmitter::reset() {
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _particles.clear();
}

void ParticleEmitter::emit(const AffineTransform& nodeToWorld, bool freeInWorld) {
    const ParticleConfig& c = _config;
    Particle p{};
    // Life is settled first because every rate of change below is divided by it; a particle
    // without life is dropped here.
    p.life = std::max(0.f, c.lifespan + c.lifespanVariance * spread());
    if (p.life <= 0) return;
    Vec2 offset(c.sourcePositionVariance.x * spread(), c.sourcePositionVariance.y * spread());
    p.origin = freeInWorld ? nodeToWorld.apply(_sourcePosition) : _sourcePosition;

    p.color = varied(c.startColor, spread(), spread(), spread(), spread());
    Color4F end = varied(c.finishColor, spread(), spread(), spread(), spread());
    // Change per second: red going from 1 to 0.2 over 2 seconds gives -0.4.
    p.deltaColor = {(end.r - p.color.r) / p.life, (end.g - p.color.g) / p.life, (end.b - p.color.b) / p.life,
                    (end.a - p.color.a) / p.life};
    p.size = std::max(0.f, c.startSize + c.startSizeVariance * spread());
    float endSize =
        c.finishSize == -1 ? p.size : std::max(0.f, c.finishSize + c.finishSizeVariance * spread());
    p.deltaSize = (endSize - p.size) / p.life;
    p.rotation = c.rotationStart + c.rotationStartVariance * spread();
    float endRotation = c.rotationEnd + c.rotationEndVariance * spread();
    p.deltaRotation = (endRotation - p.rotation) / p.life;

    const float angle = degreesToRadians(c.angle + c.angleVariance * spread());
    if (c.mode == ParticleConfig::Mode::Gravity) {
        p.pos = offset;
        float speed = c.speed + c.speedVariance * spread();
        p.direction = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = c.radialAcceleration + c.radialAccelerationVariance * spread();
        p.tangentialAccel = c.tangentialAcceleration + c.tangentialAccelerationVariance * spread();
        // Negated because the direction's angle runs counter-clockwise, whereas buildQuads() turns
        // clockwise for a positive rotation.
        if (c.rotationIsDirection) p.rotation = -radiansToDegrees(p.direction.getAngle());
    } else {
        // In radius mode pos is recomputed from angle and radius at each step, so the scatter has
        // to go into the origin or it would be lost.
        p.origin += freeInWorld ? linear(nodeToWorld, offset) : offset;
        p.radius = c.startRadius + c.startRadiusVariance * spread();
        float endRadius = c.endRadius + c.endRadiusVariance * spread();
        p.deltaRadius = (endRadius - p.radius) / p.life;
        p.angle = angle;
        // Holds radians per second despite its name, matching p.angle, to which update() adds it.
        p.degreesPerSecond = degreesToRadians(c.rotatePerSecond + c.rotatePerSecondVariance * spread());
        p.pos = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    _particles.push_back(p);
}

void ParticleEmitter::update(float dt, const AffineTransform& nodeToWorld, bool freeInWorld) {
    // Written as a negation so that a NaN step is turned away along with zero and negative ones.
    if (!(dt > 0)) return;
    if (_active && _emissionRate > 0) {
        // Fractions carry over between frames: at 50 a second and 1/60 second steps the counter
        // reaches 0.83, then 1.67, so the second frame emits one and keeps 0.67. One update emits
        // at most a full capacity, and the backlog beyond that is cut to 1, so a long frame causes
        // no burst afterwards.
        _emitCounter += dt * _emissionRate;
        const float due = std::floor(std::min(_emitCounter, float(_capacity)));
        _emitCounter = std::min(_emitCounter - due, 1.f);
        const int room = _capacity - int(_particles.size());
        for (int n = std::min(int(due), room); n > 0; --n) emit(nodeToWorld, freeInWorld);
    }
    if (_active) {
        _elapsed += dt;
        // Checked after emission, so even a duration of 0 gets one update's worth of particles. A
        // negative duration never ends.
        if (_config.duration >= 0 && _elapsed >= _config.duration) stop();
    }

    const bool gravity = _config.mode == ParticleConfig::Mode::Gravity;
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.life -= dt;
        if (p.life <= 0) {
            // The last particle takes the dead one's place and i stays put, so the moved one is
            // still stepped in this pass.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        if (gravity) {
            // A particle exactly at its origin has no radial direction; a zero vector leaves it to
            // gravity alone instead of normalising zero length.
            Vec2 radial = p.pos.lengthSquared() > 0 ? p.pos.getNormalized() : Vec2();
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + _config.gravity;
            p.direction += accel * dt;
            p.pos += p.direction * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
        }
        p.color = {clamp01(p.color.r + p.deltaColor.r * dt), clamp01(p.color.g + p.deltaColor.g * dt),
                   clamp01(p.color.b + p.deltaColor.b * dt), clamp01(p.color.a + p.deltaColor.a * dt)};
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
}

void ParticleEmitter::buildQuads(const AffineTransform& nodeToWorld, bool freeInWorld, const Color4F& tint,
                                 std::vector<Quad>& out) const {
    out.clear();
    out.reserve(_particles.size());
    for (const Particle& p : _particles) {
        if (p.size <= 0) continue;
        const float a = p.color.a * tint.a;
        if (a <= 0) continue;
        // Colour is premultiplied by alpha: red 0.8 at alpha 0.5 with a white tint gives 0.4,
        // stored as 102. The clamp keeps a tint above 1 from overflowing the byte.
        auto channel = [a](float v, float t) { return uint8_t(std::lround(clamp01(v * t * a) * 255.f)); };
        const Color4B color{channel(p.color.r, tint.r), channel(p.color.g, tint.g),
                            channel(p.color.b, tint.b), uint8_t(std::lround(clamp01(a) * 255.f))};

        // A free particle's origin is already in world space, so only its offset takes the node's
        // scale and rotation; applying the full transform would move it twice.
        const Vec2 center =
            freeInWorld ? p.origin + linear(nodeToWorld, p.pos) : nodeToWorld.apply(p.origin + p.pos);
        // Half the diagonal's two directions, turned clockwise by the particle's rotation.
        const float h = p.size * 0.5f, r = -degreesToRadians(p.rotation);
        // For size 10 and rotation 90 under an identity transform, right is (0, -5) and up is (5,
        // 0): a quarter turn clockwise.
        const float cs = std::cos(r) * h, sn = std::sin(r) * h;
        const Vec2 right = linear(nodeToWorld, Vec2(cs, sn)), up = linear(nodeToWorld, Vec2(-sn, cs));
        Quad q;
        // Texture v runs downwards, so the bottom corners take 1 and the top ones 0.
        q.bl = {center - right - up, color, 0, 1};
        q.br = {center + right - up, color, 1, 1};
        q.tl = {center - right + up, color, 0, 0};
        q.tr = {center + right + up, color, 1, 0};
        out.push_back(q);
    }
}

}  // namespace eng::particles
