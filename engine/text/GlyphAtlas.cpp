/*
 * Rasterises glyphs on demand into a one-byte-per-pixel buffer in memory and turns that buffer
 * into a texture when a draw asks for it. A new glyph is rendered by FreeType, given a spot by the
 * shelf packer, which may enlarge the buffer, and copied in; this marks the texture stale, and
 * texture() then rebuilds it whole. Pixel positions never move once assigned, but texture
 * coordinates depend on the atlas size, so each growth recomputes them and raises the generation
 * for labels to notice.
 */
#include "engine/text/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/text/FontLibrary.h"

namespace eng::text {

namespace {

// Limit in pixels for the atlas height and for a single glyph with its gaps.
constexpr int kMaxSide = 4096;

// Atlases live for the run and are never torn down at exit, when the GL context may be gone already.
std::map<std::pair<std::string, int>, std::unique_ptr<GlyphAtlas>>& atlases() {
    static auto* all = new std::map<std::pair<std::string, int>, std::unique_ptr<GlyphAtlas>>();
    return *all;
}

}  // namespace

// Atlases of one font share the FT_Face but each has its own FT_Size. The new size is activated
// first because FT_Set_Pixel_Sizes and FT_Select_Size change whichever size is active. Failures
// are not stored, so a later call tries again.
GlyphAtlas* GlyphAtlas::get(const std::string& fontPath, int pixelSize) {
    auto key = std::make_pair(fontPath, pixelSize);
    auto& all = atlases();
    if (auto it = all.find(key); it != all.end()) return it->second.get();
    FT_Face face = faceFor(fontPath);
    FT_Size size = nullptr;
    if (!face || FT_New_Size(face, &size) != 0) return nullptr;
    FT_Activate_Size(size);
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0) {
        // Bitmap-only fonts have fixed sizes: take the first one.
        if (face->num_fixed_sizes <= 0 || FT_Select_Size(face, 0) != 0) {
            FT_Done_Size(size);
            log("TEXT: %s cannot be drawn at %d pixels", fontPath.c_str(), pixelSize);
            return nullptr;
        }
    }
    std::string name = "label-atlas:" + fontPath + ":" + std::to_string(pixelSize);
    auto* atlas = new GlyphAtlas(face, size, std::move(name), pixelSize);
    all.emplace(key, std::unique_ptr<GlyphAtlas>(atlas));
    return atlas;
}

GlyphAtlas::GlyphAtlas(FT_FaceRec_* face, FT_SizeRec_* size, std::string key, int pixelSize)
    : _face(face), _size(size), _key(std::move(key)), _pixelSize(pixelSize) {
    // FreeType metrics are in 1/64 pixel: a height of 1792 gives 28 pixels. Fonts reporting zero
    // or less get estimates from the pixel size.
    const FT_Size_Metrics& m = size->metrics;
    _lineHeight = float(m.height) / 64.f;
    _ascender = float(m.ascender) / 64.f;
    if (_lineHeight <= 0) _lineHeight = float(pixelSize) * 1.2f;
    if (_ascender <= 0) _ascender = float(pixelSize) * 0.8f;
    _hasKerning = FT_HAS_KERNING(face);
    while (_width < pixelSize * 8 && _width < 1024) _width *= 2;
    // The width has been doubled from 256 until it holds eight glyph sizes or reaches 1024: 48
    // pixels needs 384 and gets 512, while 200 needs 1600 and stops at 1024.
    _coverage.assign(size_t(_width) * size_t(_height), 0);
}

GlyphAtlas::~GlyphAtlas() {
    if (_texture) _texture->release();
}

// Must run before glyph loading or kerning, since another atlas of the same face may have left its
// own size active.
void GlyphAtlas::activate() {
    if (_face->size != _size) FT_Activate_Size(_size);
}

// Failed glyphs are cached too, so they are not rendered again. The reference stays valid as more
// glyphs arrive, because unordered_map does not move its elements when it rehashes.
const Glyph& GlyphAtlas::glyph(char32_t codepoint) {
    auto it = _glyphs.find(codepoint);
    if (it != _glyphs.end()) return it->second;
    activate();
    Glyph g;
    // Index 0 is the font's missing-glyph shape, which is drawn like any other.
    g.index = FT_Get_Char_Index(_face, FT_ULong(codepoint));
    if (FT_Load_Glyph(_face, g.index, FT_LOAD_RENDER) == 0) {
        const FT_GlyphSlot slot = _face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        g.advance = float(slot->advance.x) / 64.f;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = int(bitmap.width);
        g.height = int(bitmap.rows);
        if (g.width > 0 && g.height > 0 && place(g)) {
            for (int row = 0; row < g.height; ++row) {
                const uint8_t* src = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
                // Computed after place(), which may have replaced the buffer and changed its
                // width.
                uint8_t* dst = _coverage.data() + size_t(g.y + row) * size_t(_width) + size_t(g.x);
                if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                    std::memcpy(dst, src, size_t(g.width));
                } else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                    // Mono bitmaps hold eight pixels per byte, highest bit first: column 10 is
                    // byte 1, mask 0x20.
                    for (int col = 0; col < g.width; ++col)
                        dst[col] = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
                }
            }
            _textureStale = true;
        } else {
            // A blank glyph such as a space, or one that found no room, keeps its advance but has
            // no area, so the text after it stays in position.
            g.width = g.height = 0;
        }
    }
    return _glyphs.emplace(codepoint, g).first->second;
}

// Shelf packing with one pixel of gap, growing the atlas (twice as high, then twice as wide) when full.
bool GlyphAtlas::place(Glyph& g) {
    if (g.width + 2 > kMaxSide || g.height + 2 > kMaxSide) return false;
    // Starts a new shelf below the tallest glyph of the current one. In a 256-pixel atlas with the
    // shelf at x 240, a glyph 20 wide needs 261 and wraps.
    if (_shelfX + g.width + 1 > _width) {
        _shelfX = 1;
        _shelfY += _shelfHeight + 1;
        _shelfHeight = 0;
    }
    if (g.width + 2 > _width || _shelfY + g.height + 1 > _height) {
        // Doubling is the minimum growth; a glyph taller than that gets the height it needs. From
        // 64 rows, a shelf at y 50 with a 100-pixel glyph needs 151, which beats 128.
        int newWidth = std::max(_width, g.width + 2);
        int newHeight = std::max(_height * 2, _shelfY + g.height + 1);
        if (newHeight > kMaxSide) return false;
        grow(newWidth, newHeight);
        if (_shelfX + g.width + 1 > _width) {
            _shelfX = 1;
            _shelfY += _shelfHeight + 1;
            _shelfHeight = 0;
        }
    }
    g.x = _shelfX;
    g.y = _shelfY;
    _shelfX += g.width + 1;
    _shelfHeight = std::max(_shelfHeight, g.height);
    // Read after any growth: this glyph is not in the map yet, so grow() cannot correct its
    // coordinates.
    const float w = float(_width), h = float(_height);
    g.u0 = float(g.x) / w;
    g.u1 = float(g.x + g.width) / w;
    g.v0 = float(g.y) / h;
    g.v1 = float(g.y + g.height) / h;
    return true;
}

void GlyphAtlas::grow(int newWidth, int newHeight) {
    std::vector<uint8_t> bigger(size_t(newWidth) * size_t(newHeight), 0);
    // Rows are copied one by one because the row length may differ between the two buffers.
    for (int row = 0; row < _height; ++row)
        std::memcpy(bigger.data() + size_t(row) * size_t(newWidth),
                    _coverage.data() + size_t(row) * size_t(_width), size_t(_width));
    _coverage.swap(bigger);
    _width = newWidth;
    _height = newHeight;
    for (auto& [cp, g] : _glyphs) {
        g.u0 = float(g.x) / float(_width);
        g.u1 = float(g.x + g.width) / float(_width);
        g.v0 = float(g.y) / float(_height);
        g.v1 = float(g.y + g.height) / float(_height);
    }
    ++_generation;
    _textureStale = true;
}

float GlyphAtlas::kerning(unsigned leftIndex, unsigned rightIndex) {
    // Index 0 stands for a missing glyph, so such pairs get no kerning.
    if (!_hasKerning || leftIndex == 0 || rightIndex == 0) return 0;
    activate();
    FT_Vector delta{};
    if (FT_Get_Kerning(_face, leftIndex, rightIndex, FT_KERNING_DEFAULT, &delta) != 0) return 0;
    return float(delta.x) / 64.f;
}

Texture2D* GlyphAtlas::texture() {
    TextureCache& cache = TextureCache::getInstance();
    // The cache may have been emptied (a new GL context): then the atlas is uploaded again.
    if (!_textureStale && _texture && cache.getTextureForKey(_key) == _texture) return _texture;
    std::vector<uint8_t> rgba(_coverage.size() * 4);
    for (size_t i = 0; i < _coverage.size(); ++i) {
        const uint8_t a = _coverage[i];
        rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = rgba[i * 4 + 3] = a;  // white, premultiplied
    }
    auto* image = new Image();
    Texture2D* made = nullptr;
    if (image->initWithRawData(std::move(rgba), _width, _height, true)) made = cache.addImage(image, _key);
    image->release();
    // The new texture is retained before the old one is released, in case the cache returned the
    // same object.
    if (made) made->retain();
    if (_texture) _texture->release();
    _texture = made;
    // After a failed upload _texture is null, so the next call builds it again despite this flag.
    _textureStale = false;
    return _texture;
}

}  // namespace eng::text
