/*
 * Reads a property-list particle description into a ParticleConfig and unpacks the picture that
 * may be embedded in one. parseParticleConfig() indexes the keys once through Dict, then fetches
 * each setting by name, with a fallback for missing ones and limits on the count, life and blend
 * factors. The picture stays as text in textureImageData until decodeEmbeddedImage() is called on
 * it, which undoes the base64 first and the compression second. Both report bad input as an empty
 * optional.
 */
#include "engine/particles/ParticleConfig.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <pugixml.hpp>
#include <unordered_map>

#include "engine/base/Log.h"

namespace eng::particles {

namespace {

// Index from key text to value element. The stored nodes are handles into the parsed document,
// which therefore has to outlive the Dict.
class Dict {
public:
    explicit Dict(const pugi::xml_node& dict) {
        for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
            // A value is the next element after its key, so white space and comments between the
            // two are stepped over. A key given twice keeps its last value.
            pugi::xml_node value = key.next_sibling();
            while (value && value.type() != pugi::node_element) value = value.next_sibling();
            if (value) _values[key.text().get()] = value;
        }
    }
    // Booleans are told by the element's name, since they carry no text. Otherwise the leading
    // number counts: "12px" reads as 12, while empty or non-numeric text gives the fallback. The
    // clamp to 1e9 keeps later conversions to int and uint32_t in range, provided negatives are
    // removed before the unsigned one.
    float number(const char* key, float fallback = 0) const {
        auto it = _values.find(key);
        if (it == _values.end()) return fallback;
        const pugi::xml_node& v = it->second;
        std::string_view name = v.name();
        if (name == "true") return 1;
        if (name == "false") return 0;
        const char* text = v.text().get();
        char* end = nullptr;
        double d = std::strtod(text, &end);
        if (end == text || !std::isfinite(d)) return fallback;
        return float(std::clamp(d, -1e9, 1e9));
    }
    std::string text(const char* key) const {
        auto it = _values.find(key);
        return it == _values.end() ? std::string() : std::string(it->second.text().get());
    }
    // Joins the prefix to four channel names, so "startColor" reads "startColorRed" and so on; a
    // missing channel is 0, alpha included.
    Color4F color(const char* prefix) const {
        std::string p = prefix;
        return {number((p + "Red").c_str()), number((p + "Green").c_str()), number((p + "Blue").c_str()),
                number((p + "Alpha").c_str())};
    }

private:
    std::unordered_map<std::string, pugi::xml_node> _values;
};

bool isBlendFactor(uint32_t f) {
    return f == blend::ZERO || f == blend::ONE ||
           (f >= blend::SRC_COLOR && f <= 0x0308 /* SRC_ALPHA_SATURATE */) ||
           (f >= 0x8001 && f <= 0x8004) /* the constant colour and alpha factors */;
}

// Takes both the standard and the URL-safe alphabet; -1 marks any other character.
int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
}

// Each character adds six bits, and four of them make three bytes: "TWFu" has the values 19, 22, 5
// and 46, which give 77, 97 and 110. White space is skipped because the text may be wrapped, the
// first '=' ends the data, and any other foreign character rejects the whole.
std::optional<std::vector<uint8_t>> decodeBase64(const std::string& text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    uint32_t bits = 0;
    int count = 0;
    for (unsigned char c : text) {
        if (c == '=') break;
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        int v = base64Value(c);
        if (v < 0) return std::nullopt;
        bits = (bits << 6) | uint32_t(v);
        if (++count == 4) {
            out.push_back(uint8_t(bits >> 16));
            out.push_back(uint8_t(bits >> 8));
            out.push_back(uint8_t(bits));
            bits = 0;
            count = 0;
        }
    }
    // A lone leftover character holds six bits, too few for a byte. Two hold 12 bits, of which the
    // low 4 are padding; three hold 18, with 2 of padding.
    if (count == 1) return std::nullopt;
    if (count == 2) out.push_back(uint8_t(bits >> 4));
    if (count == 3) {
        out.push_back(uint8_t(bits >> 10));
        out.push_back(uint8_t(bits >> 2));
    }
    return out;
}

}  // namespace

// With 100 particles and a life of 2 seconds this gives 50 a second, which keeps about 100 alive.
float ParticleConfig::emissionRate() const {
    if (maxParticles <= 0) return 0;
    // A zero life would mean an endless burst: emit the whole count each frame instead.
    return lifespan > 0 ? float(maxParticles) / lifespan : float(maxParticles) * 60.f;
}

std::optional<std::vector<uint8_t>> decodeEmbeddedImage(const std::string& base64, size_t limit) {
    auto packed = decodeBase64(base64);
    if (!packed || packed->empty()) return std::nullopt;
    z_stream z{};
    if (inflateInit2(&z, 15 + 32) != Z_OK) return std::nullopt;  // 32: gzip or zlib header
    z.next_in = packed->data();
    z.avail_in = uInt(packed->size());
    std::vector<uint8_t> out;
    int rc = Z_OK;
    // The buffer doubles from 4096 bytes up to the limit. Each pass offers inflate() only the
    // unused tail, then trims the vector to what was really written, so out.size() is the count of
    // valid bytes at the top of the loop.
    while (rc == Z_OK) {
        if (out.size() >= limit) break;
        size_t used = out.size();
        out.resize(std::min(limit, std::max<size_t>(used * 2, 4096)));
        z.next_out = out.data() + used;
        z.avail_out = uInt(out.size() - used);
        rc = inflate(&z, Z_NO_FLUSH);
        out.resize(out.size() - z.avail_out);
        if (rc == Z_BUF_ERROR && z.avail_in == 0) break;  // truncated input
    }
    inflateEnd(&z);
    // Only Z_STREAM_END means the stream was complete and its checksum matched; stopping at the
    // limit or on truncated input leaves another code, and the partial output is dropped.
    if (rc != Z_STREAM_END || out.empty()) return std::nullopt;
    return out;
}

std::optional<ParticleConfig> parseParticleConfig(const char* data, size_t size, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(data, size);
    if (!parsed) {
        error = std::string("not XML: ") + parsed.description();
        return std::nullopt;
    }
    pugi::xml_node root = doc.child("plist").child("dict");
    if (!root) root = doc.child("dict");
    if (!root) {
        error = "no <plist><dict> in it";
        return std::nullopt;
    }
    Dict d(root);
    ParticleConfig c;
    c.mode = d.number("emitterType") == 1 ? ParticleConfig::Mode::Radius : ParticleConfig::Mode::Gravity;
    float count = d.number("maxParticles");
    // Capped while still a float, before the conversion to int; a negative count becomes 0 below.
    if (count > float(kMaxParticleCount)) {
        log("PARTICLES: %g particles asked for; %d drawn", double(count), kMaxParticleCount);
        count = float(kMaxParticleCount);
    }
    c.maxParticles = std::max(0, int(count));
    c.duration = d.number("duration", -1);
    c.lifespan = std::max(0.f, d.number("particleLifespan"));
    c.lifespanVariance = d.number("particleLifespanVariance");
    c.angle = d.number("angle");
    c.angleVariance = d.number("angleVariance");
    c.sourcePosition = {d.number("sourcePositionx"), d.number("sourcePositiony")};
    c.sourcePositionVariance = {d.number("sourcePositionVariancex"), d.number("sourcePositionVariancey")};
    c.startColor = {d.color("startColor"), d.color("startColorVariance")};
    c.finishColor = {d.color("finishColor"), d.color("finishColorVariance")};
    c.startSize = d.number("startParticleSize");
    c.startSizeVariance = d.number("startParticleSizeVariance");
    c.finishSize = d.number("finishParticleSize", -1);
    c.finishSizeVariance = d.number("finishParticleSizeVariance");
    c.rotationStart = d.number("rotationStart");
    c.rotationStartVariance = d.number("rotationStartVariance");
    c.rotationEnd = d.number("rotationEnd");
    c.rotationEndVariance = d.number("rotationEndVariance");
    c.gravity = {d.number("gravityx"), d.number("gravityy")};
    c.speed = d.number("speed");
    c.speedVariance = d.number("speedVariance");
    c.radialAcceleration = d.number("radialAcceleration");
    // The variance keys shorten "Acceleration" to "Accel". The strings must match the format
    // exactly, as a misspelt key would silently read as 0.
    c.radialAccelerationVariance = d.number("radialAccelVariance");
    c.tangentialAcceleration = d.number("tangentialAcceleration");
    c.tangentialAccelerationVariance = d.number("tangentialAccelVariance");
    c.rotationIsDirection = d.number("rotationIsDir") != 0;
    c.startRadius = d.number("maxRadius");
    c.startRadiusVariance = d.number("maxRadiusVariance");
    c.endRadius = d.number("minRadius");
    c.endRadiusVariance = d.number("minRadiusVariance");
    c.rotatePerSecond = d.number("rotatePerSecond");
    c.rotatePerSecondVariance = d.number("rotatePerSecondVariance");
    // Negative values are raised to 0 first, because converting a negative float to an unsigned
    // type is undefined.
    c.blend = {uint32_t(std::max(0.f, d.number("blendFuncSource", float(blend::SRC_ALPHA)))),
               uint32_t(std::max(0.f, d.number("blendFuncDestination", float(blend::ONE_MINUS_SRC_ALPHA))))};
    // One bad factor replaces both, so a valid one is not paired with a default it was not meant
    // for.
    if (!isBlendFactor(c.blend.src) || !isBlendFactor(c.blend.dst)) {
        log("PARTICLES: blend factors %u, %u are not GL's; using normal blending", c.blend.src, c.blend.dst);
        c.blend = {blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA};
    }
    c.textureFileName = d.text("textureFileName");
    c.textureImageData = d.text("textureImageData");
    return c;
}

}  // namespace eng::particles
