// Colours: 3 × 8 bit, 4 × 8 bit and 4 floats, and the GL blend factors.
#pragma once

#include <cstdint>

namespace eng {

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }
    static const Color3B WHITE, BLACK, GRAY, RED, GREEN, BLUE, YELLOW;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    static const Color4B WHITE, BLACK, TRANSPARENT;
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    static Color4F from(const Color4B& c) { return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f}; }
};

/// GL blend factor constants, applied exactly as GL does.
namespace blend {
constexpr uint32_t ZERO = 0;
constexpr uint32_t ONE = 1;
constexpr uint32_t SRC_COLOR = 0x0300;
constexpr uint32_t ONE_MINUS_SRC_COLOR = 0x0301;
constexpr uint32_t SRC_ALPHA = 0x0302;
constexpr uint32_t ONE_MINUS_SRC_ALPHA = 0x0303;
constexpr uint32_t DST_ALPHA = 0x0304;
constexpr uint32_t ONE_MINUS_DST_ALPHA = 0x0305;
constexpr uint32_t DST_COLOR = 0x0306;
constexpr uint32_t ONE_MINUS_DST_COLOR = 0x0307;
}  // namespace blend

struct BlendFunc {
    uint32_t src = blend::ONE;
    uint32_t dst = blend::ONE_MINUS_SRC_ALPHA;
    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }
    /// True when a source that is zero everywhere leaves the target as it was; only then may the clear
    /// parts of a picture go undrawn (with ZERO, say, they clear what they cover).
    constexpr bool keepsTargetUnderClearSource() const {
        return dst == blend::ONE || dst == blend::ONE_MINUS_SRC_ALPHA || dst == blend::ONE_MINUS_SRC_COLOR;
    }
    /// The sprites' default: pictures are premultiplied at load.
    static const BlendFunc ALPHA_PREMULTIPLIED;      // (ONE, ONE_MINUS_SRC_ALPHA)
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;  // (SRC_ALPHA, ONE_MINUS_SRC_ALPHA)
    static const BlendFunc ADDITIVE;                 // (SRC_ALPHA, ONE)
    static const BlendFunc DISABLE;                  // (ONE, ZERO): opaque, drawn without blending
};

}  // namespace eng
