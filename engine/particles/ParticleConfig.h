// A particle description read from the property-list format (a <plist> holding one <dict> of keys with
// <real>, <integer>, <string>, <true/> or <false/> values). Missing keys read as 0; values that are not
// finite read as 0 too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace eng::particles {

struct ColorRange {
    Color4F value{0, 0, 0, 0}, variance{0, 0, 0, 0};
};

struct ParticleConfig {
    enum class Mode { Gravity = 0, Radius = 1 };
    Mode mode = Mode::Gravity;
    int maxParticles = 0;
    float duration = -1;  // seconds; -1 endless
    float lifespan = 0, lifespanVariance = 0;
    float angle = 0, angleVariance = 0;  // degrees, counter-clockwise from +x
    Vec2 sourcePosition, sourcePositionVariance;
    ColorRange startColor, finishColor;
    float startSize = 0, startSizeVariance = 0;
    float finishSize = -1, finishSizeVariance = 0;  // -1: the start size
    float rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;  // degrees
    // Gravity mode
    Vec2 gravity;
    float speed = 0, speedVariance = 0;
    float radialAcceleration = 0, radialAccelerationVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
    bool rotationIsDirection = false;
    // Radius mode: the radius goes from the start (maxRadius) to the end (minRadius) over a life
    float startRadius = 0, startRadiusVariance = 0, endRadius = 0, endRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;  // degrees
    BlendFunc blend{blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA};
    std::string textureFileName;
    std::string textureImageData;  // base64 of a gzip'd (or zlib'd) picture file

    /// Particles per second: as many as live at once, spread over a life.
    float emissionRate() const;
};

/// The largest particle count a description may ask for (a larger one is cut down, with a log line).
constexpr int kMaxParticleCount = 20000;

/// Reads a description; nothing (and `error` set) when it is not one.
std::optional<ParticleConfig> parseParticleConfig(const char* data, size_t size, std::string& error);

/// Decodes base64 and inflates gzip or zlib data (at most `limit` bytes out). Nothing when broken.
std::optional<std::vector<uint8_t>> decodeEmbeddedImage(const std::string& base64, size_t limit = 16u << 20);

}  // namespace eng::particles
