/*
 * Turns UTF-8 text into placed glyph rectangles and a block size. layOut decodes the bytes to code
 * points, has breakLines cut them into index ranges with measured widths, then walks each range
 * with a pen to place the glyphs. Wrapping, advanceOf and the placing loop add up a line the same
 * way, kerning first and then the advance. A change to one has to reach the others, or aligned
 * lines no longer match their measured width.
 */
#include "engine/text/TextLayout.h"

#include <cmath>

#include "engine/text/GlyphAtlas.h"

namespace eng::text {

// After a bad sequence only one byte is skipped, so decoding resumes at the next possible lead
// byte: a cut-off E2 82 gives two U+FFFD.
std::u32string decodeUtf8(const std::string& text) {
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};  // shorter forms are malformed
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        const int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : 0;
        // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 continuation bytes. E2 82 AC
        // starts as 2, becomes 0x82, then 0x20AC.
        char32_t cp = c & (0x3f >> extra);
        bool ok = extra > 0;
        for (int k = 1; ok && k <= extra; ++k) {
            ok = i + size_t(k) < n && (s[i + size_t(k)] & 0xc0) == 0x80;
            if (ok) cp = (cp << 6) | (s[i + size_t(k)] & 0x3f);
        }
        // C0 80 decodes to 0, below the 0x80 a two-byte form must reach, so it is refused, as are
        // surrogates and values past 0x10FFFF.
        if (!ok || cp < kSmallest[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

namespace {

struct Line {
    size_t begin, end;  // in the decoded text, end exclusive, without the break
    float width;
};

float advanceOf(GlyphAtlas& atlas, const std::u32string& cps, size_t begin, size_t end) {
    float x = 0;
    unsigned previous = 0;
    for (size_t i = begin; i < end; ++i) {
        const Glyph& g = atlas.glyph(cps[i]);
        x += atlas.kerning(previous, g.index) + g.advance;
        previous = g.index;
    }
    return x;
}

// Splits at '\n' and, with a width, before the word that would not fit (a word longer than the
// width is broken between characters). Spaces at a wrap point are dropped.
std::vector<Line> breakLines(GlyphAtlas& atlas, const std::u32string& cps, float maxWidth) {
    std::vector<Line> lines;
    size_t start = 0;
    // With <= rather than <, empty text still gives one line, and text ending in '\n' gives an
    // empty last one.
    while (start <= cps.size()) {
        size_t stop = cps.find(U'\n', start);
        if (stop == std::u32string::npos) stop = cps.size();
        size_t begin = start;
        while (maxWidth > 0 && begin < stop) {
            // Longest prefix of [begin, stop) that fits.
            float x = 0;
            unsigned previous = 0;
            size_t fit = begin, lastSpace = std::u32string::npos;
            for (; fit < stop; ++fit) {
                const Glyph& g = atlas.glyph(cps[fit]);
                float next = x + atlas.kerning(previous, g.index) + g.advance;
                // The first character is accepted even when it is wider than the line; otherwise
                // begin would not move and the loop would not end.
                if (next > maxWidth + 0.01f && fit > begin) break;
                if (cps[fit] == U' ') lastSpace = fit;
                x = next;
                previous = g.index;
            }
            if (fit == stop) break;
            size_t cut = (lastSpace != std::u32string::npos && lastSpace > begin) ? lastSpace : fit;
            size_t trimmed = cut;
            while (trimmed > begin && cps[trimmed - 1] == U' ') --trimmed;
            lines.push_back({begin, trimmed, advanceOf(atlas, cps, begin, trimmed)});
            begin = cut;
            while (begin < stop && cps[begin] == U' ') ++begin;
        }
        // An empty paragraph keeps its line (begin == start), but one whose remainder was just
        // spaces dropped at a wrap adds none.
        if (begin < stop || maxWidth <= 0 || begin == start)
            lines.push_back({begin, stop, advanceOf(atlas, cps, begin, stop)});
        start = stop + 1;
    }
    return lines;
}

}  // namespace

TextBlock layOut(GlyphAtlas& atlas, const std::string& text, const Size& dimensions, TextHAlignment h,
                 TextVAlignment v) {
    TextBlock block;
    const std::u32string cps = decodeUtf8(text);
    const std::vector<Line> lines = breakLines(atlas, cps, dimensions.width);

    float widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    const float lineHeight = atlas.lineHeight();
    // breakLines returns one line even for empty text, so the zero height has to be chosen here.
    const float textHeight = text.empty() ? 0.f : lineHeight * float(lines.size());
    block.size.width = dimensions.width > 0 ? dimensions.width : std::ceil(widest);
    block.size.height = dimensions.height > 0 ? dimensions.height : std::ceil(textHeight);
    if (text.empty()) return block;

    float top = block.size.height;  // TOP
    // Half the spare height goes above the text: a box of 100 with 40 of text puts top at 70, and
    // the text runs down to 30.
    if (v == TextVAlignment::CENTER) top = block.size.height - (block.size.height - textHeight) / 2.f;
    if (v == TextVAlignment::BOTTOM) top = textHeight;

    block.glyphs.reserve(cps.size());
    for (size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        float x = 0;
        if (h == TextHAlignment::CENTER) x = (block.size.width - line.width) / 2.f;
        if (h == TextHAlignment::RIGHT) x = block.size.width - line.width;
        x = std::round(x);
        const float baseline = std::round(top - float(n) * lineHeight - atlas.ascender());
        unsigned previous = 0;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = atlas.glyph(cps[i]);
            x += atlas.kerning(previous, g.index);
            previous = g.index;
            if (g.width > 0) {
                // The pen x keeps its fractions and only the rectangle is rounded, so rounding
                // errors do not add up along the line. A glyph with top 10 and height 13 starts 3
                // below the baseline.
                Rect r(std::round(x) + float(g.left), baseline + float(g.top - g.height), float(g.width),
                       float(g.height));
                block.glyphs.push_back({r, g.u0, g.v0, g.u1, g.v1});
            }
            x += g.advance;
        }
    }
    return block;
}

}  // namespace eng::text
