// The glyphs of one font at one pixel size, packed into one texture (white, alpha = coverage,
// premultiplied, so the ordinary sprite shader draws them). Glyphs are rasterised on first use; the
// texture is made or remade at the next draw after new glyphs arrived.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_FaceRec_;
struct FT_SizeRec_;

namespace eng {
class Texture2D;
}

namespace eng::text {

struct Glyph {
    unsigned index = 0;                    // FreeType glyph index
    float advance = 0;                     // pen advance in pixels
    int left = 0, top = 0;                 // bitmap offset from the pen position (top: above the baseline)
    int width = 0, height = 0;             // bitmap size
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture rectangle (v0 at the bitmap's top row)
    int x = 0, y = 0;                      // place in the atlas, in pixels
};

class GlyphAtlas {
public:
    /// The shared atlas of a font file at a pixel size; null when the font cannot be read.
    static GlyphAtlas* get(const std::string& fontPath, int pixelSize);
    ~GlyphAtlas();

    /// Rasterises the glyph on first use.
    const Glyph& glyph(char32_t codepoint);
    /// Horizontal kerning between two glyph indices, in pixels.
    float kerning(unsigned leftIndex, unsigned rightIndex);
    float lineHeight() const { return _lineHeight; }
    float ascender() const { return _ascender; }
    int pixelSize() const { return _pixelSize; }

    /// The texture with every glyph asked for so far (needs a GL context). Null when there is none.
    Texture2D* texture();
    /// Texture coordinates change when the atlas grows: labels lay out again when this changes.
    unsigned generation() const { return _generation; }

private:
    GlyphAtlas(FT_FaceRec_* face, FT_SizeRec_* size, std::string key, int pixelSize);
    bool place(Glyph& g);
    void grow(int minWidth, int minHeight);
    void activate();

    FT_FaceRec_* _face;
    FT_SizeRec_* _size;
    std::string _key;  // the texture cache's name for this atlas
    int _pixelSize;
    float _lineHeight = 0, _ascender = 0;
    bool _hasKerning = false;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::vector<uint8_t> _coverage;  // one byte per pixel, top row first
    int _width = 256, _height = 64;
    int _shelfX = 1, _shelfY = 1, _shelfHeight = 0;  // the current packing row
    bool _textureStale = true;
    unsigned _generation = 0;
    Texture2D* _texture = nullptr;  // retained
};

}  // namespace eng::text
