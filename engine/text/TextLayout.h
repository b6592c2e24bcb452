// Lays UTF-8 text out in lines: explicit line breaks, word wrapping within a fixed width, kerning,
// horizontal and vertical alignment. Gives glyph rectangles in the label's own space (origin at the
// bottom left, y up) and the size the text takes.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/text/Label.h"

namespace eng::text {

class GlyphAtlas;

struct PlacedGlyph {
    Rect rect;  // in the label's space
    float u0, v0, u1, v1;
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    Size size;  // the content size: the dimensions where given, else what the text needs
};

/// Decodes UTF-8; a malformed sequence becomes U+FFFD.
std::u32string decodeUtf8(const std::string& text);

/// `dimensions` of zero width lets lines run as long as they are; zero height fits the lines.
TextBlock layOut(GlyphAtlas& atlas, const std::string& text, const Size& dimensions, TextHAlignment h,
                 TextVAlignment v);

}  // namespace eng::text
