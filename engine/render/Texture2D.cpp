// Textures and what is measured of their pictures. Pictures arrive top row first, so texture coordinate v = 0
// is the picture's top row; frame-buffer textures have the drawn scene's bottom row there instead (stored
// bottom-up).
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/gl/GLTexture.h"
#include "engine/render/gl/WindowCopy.h"

namespace eng {

namespace {
bool g_largePicturesCopied = true;
}  // namespace

void Texture2D::setLargePicturesCopied(bool copied) {
    g_largePicturesCopied = copied;
}

Texture2D::~Texture2D() {
    deleteOwnGL();
    leaveAtlas();
}

void Texture2D::deleteOwnGL() {
    if (_ownsWindowCopySource) {
        gl::deleteCopySource(_windowCopySource);
        _windowCopySource = 0;
        _ownsWindowCopySource = false;
    }
    gl::deleteTexture(_glName);
    _glName = 0;
}

void Texture2D::setWindowCopySource(uint32_t framebuffer) {
    if (_ownsWindowCopySource) gl::deleteCopySource(_windowCopySource);
    _ownsWindowCopySource = false;
    _windowCopySource = framebuffer;
}

void Texture2D::leaveAtlas() {
    if (!_page) return;
    constexpr int b = AtlasPage::kBorder;
    static_cast<AtlasPage*>(_page)->vacate(_atlasX - b, _atlasY - b, _width + 2 * b, _height + 2 * b);
    _page->release();
    _page = nullptr;
}

void Texture2D::setAtlasPlace(AtlasPage* page, int x, int y) {
    page->retain();
    leaveAtlas();
    deleteOwnGL();
    _page = page;
    _atlasX = x;
    _atlasY = y;
}

void Texture2D::toDrawnCoordinates(float& u, float& v) const {
    if (!_page) return;
    // Pages are a power of two on a side: the division is exact.
    u = (float(_atlasX) + u * float(_width)) / float(_page->_width);
    v = (float(_atlasY) + v * float(_height)) / float(_page->_height);
}

bool Texture2D::initWithImage(Image* image, TextureAtlas* atlas) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) return false;
    const int maxSize = gl::maxTextureSize();
    if (maxSize > 0 && (image->getWidth() > maxSize || image->getHeight() > maxSize)) {
        log("TEXTURE: %d x %d is larger than the GL limit %d", image->getWidth(), image->getHeight(),
            maxSize);
        return false;
    }
    if (!image->hasPremultipliedAlpha()) image->premultiplyAlpha();

    leaveAtlas();
    const uint8_t* pixels = image->getData().data();
    measure(image->getWidth(), image->getHeight(), pixels);
    deleteOwnGL();
    if (atlas && TextureAtlas::suits(*this) && atlas->place(*this, pixels)) return true;
    const bool copied = g_largePicturesCopied && isOpaque() && long(_width) * _height >= kCopiedFromTexels &&
                        gl::copiesTargetsToTheWindow();
    if (!copied) {
        _glName = gl::createTexture(_width, _height, pixels);
        return true;
    }
    // Only ever read from, so no depth buffer: nothing is drawn into it.
    _glName = gl::createTextureAsTheWindow(_width, _height, pixels);
    _windowCopySource = gl::createCopySource(_glName);
    _ownsWindowCopySource = _windowCopySource != 0;
    return true;
}

bool Texture2D::initEmpty(int pixelsWide, int pixelsHigh, Bytes bytes) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) return false;
    leaveAtlas();
    deleteOwnGL();
    _width = pixelsWide;
    _height = pixelsHigh;
    _glName = bytes == Bytes::AsTheWindow ? gl::createTextureAsTheWindow(_width, _height)
                                          : gl::createTexture(_width, _height, nullptr);
    setContentFlags(false, false);
    _uniform = false;
    _opaqueRects.fill(Rect::ZERO);
    _visibleRect = Rect(0, 0, float(_width), float(_height));
    _visibleSpans.clear();
    _visibleRows.clear();
    return true;
}

void Texture2D::measure(int pixelsWide, int pixelsHigh, const uint8_t* premultiplied) {
    _width = pixelsWide;
    _height = pixelsHigh;
    int minX = _width, maxX = -1, minY = _height, maxY = -1;
    bool allOpaque = true;
    _uniform = _width > 0 && _height > 0;
    _visibleRows.clear();
    int bandFirst = _width, bandLast = -1;
    for (int y = 0; y < _height; ++y) {
        if (y % kVisibleRowsBand == 0) {
            if (bandLast >= 0)
                _visibleRows.emplace_back(float(bandFirst), float(y - kVisibleRowsBand),
                                          float(bandLast + 1 - bandFirst), float(kVisibleRowsBand));
            bandFirst = _width, bandLast = -1;
        }
        const uint8_t* alpha = premultiplied + size_t(y) * size_t(_width) * 4 + 3;
        int first = -1, last = -1;
        for (int x = 0; x < _width; ++x, alpha += 4) {
            if (_uniform && std::memcmp(alpha - 3, premultiplied, 4) != 0) _uniform = false;
            if (*alpha != 255) allOpaque = false;
            if (*alpha == 0) continue;
            if (first < 0) first = x;
            last = x;
        }
        if (first < 0) continue;
        bandFirst = std::min(bandFirst, first);
        bandLast = std::max(bandLast, last);
        minX = std::min(minX, first);
        maxX = std::max(maxX, last);
        minY = std::min(minY, y);
        maxY = y;
    }
    if (bandLast >= 0) {
        const int top = (_height - 1) / kVisibleRowsBand * kVisibleRowsBand;
        _visibleRows.emplace_back(float(bandFirst), float(top), float(bandLast + 1 - bandFirst),
                                  float(_height - top));
    }
    if (_uniform) _uniformColor = {premultiplied[0], premultiplied[1], premultiplied[2], premultiplied[3]};
    _opaqueRects.fill(Rect::ZERO);
    if (allOpaque) _opaqueRects[0] = Rect(0, 0, float(_width), float(_height));
    if (!allOpaque && maxX >= 0) measureOpaqueRects(premultiplied);
    setContentFlags(maxX < 0, allOpaque);
    _visibleRect = maxX < 0 ? Rect::ZERO
                            : Rect(float(minX), float(minY), float(maxX - minX + 1), float(maxY - minY + 1));
    measureVisibleSpans(premultiplied);
}

void Texture2D::measureVisibleSpans(const uint8_t* premultiplied) {
    // Bands of 32 rows, each cut where at least 32 clear columns run through it: on the software
    // rasteriser a clear pixel blended costs what any other does, and a few dozen rectangles cost
    // far less than the pixels they leave out. The pictures an atlas page takes are drawn from the
    // page, never cut so; a picture too tall or too wide for a page is measured whatever its area.
    constexpr int kBand = 32, kGap = 32;
    constexpr double kWorthCutting = 0.8;  // of the visible rectangle's area
    _visibleSpans.clear();
    const auto x0 = int(_visibleRect.getMinX()), x1 = int(_visibleRect.getMaxX());
    const auto y0 = int(_visibleRect.getMinY()), y1 = int(_visibleRect.getMaxY());
    // An opaque picture's bands would cover it whole: nothing to cut, so it is not read again.
    if (isOpaque() || TextureAtlas::suits(*this) || x1 <= x0 || y1 <= y0) return;
    std::vector<uint8_t> used(size_t(x1 - x0));
    double area = 0;
    for (int top = y0; top < y1; top += kBand) {
        const int bottom = std::min(top + kBand, y1);
        std::fill(used.begin(), used.end(), uint8_t(0));
        for (int y = top; y < bottom; ++y) {
            const uint8_t* alpha = premultiplied + (size_t(y) * size_t(_width) + size_t(x0)) * 4 + 3;
            for (int x = x0; x < x1; ++x, alpha += 4) used[size_t(x - x0)] |= uint8_t(*alpha != 0);
        }
        int start = -1, last = 0;
        const auto close = [&] {
            _visibleSpans.emplace_back(float(start), float(top), float(last + 1 - start),
                                       float(bottom - top));
            area += double(last + 1 - start) * (bottom - top);
        };
        for (int x = x0; x < x1; ++x) {
            if (!used[size_t(x - x0)]) continue;
            if (start >= 0 && x - last > kGap) close(), start = -1;
            if (start < 0) start = x;
            last = x;
        }
        if (start >= 0) close();
    }
    if (area > kWorthCutting * double(x1 - x0) * (y1 - y0)) _visibleSpans.clear();
}

void Texture2D::measureOpaqueRects(const uint8_t* premultiplied) {
    // Over blocks of 4 × 4 pixels (a block counts when all its pixels are opaque). The largest
    // rectangle of opaque blocks, row by row: the run of opaque blocks above each column is a
    // histogram, its largest rectangle comes from a stack of rising heights. Then the next largest
    // among the blocks left, while they are worth it.
    constexpr int kBlock = 4;
    constexpr long kFewestBlocks = 64;
    const int columns = _width / kBlock, rows = _height / kBlock;
    std::vector<uint8_t> blocks(size_t(columns) * size_t(rows), 1);
    for (int y = 0; y < rows * kBlock; ++y) {
        const uint8_t* alpha = premultiplied + size_t(y) * size_t(_width) * 4 + 3;
        uint8_t* row = &blocks[size_t(y / kBlock) * size_t(columns)];
        static_assert(kBlock == 4, "a block's four alphas in a row are read at once");
        for (int c = 0; c < columns; ++c, alpha += 4 * kBlock)
            if ((alpha[0] & alpha[4] & alpha[8] & alpha[12]) != 255) row[c] = 0;
    }
    struct Bar {
        int start, height;
    };
    std::vector<int> heights(static_cast<size_t>(columns));
    std::vector<Bar> rising;
    rising.reserve(size_t(columns) + 1);
    for (Rect& found : _opaqueRects) {
        long best = 0;
        int bestX = 0, bestY = 0, bestW = 0, bestH = 0;
        std::fill(heights.begin(), heights.end(), 0);
        for (int r = 0; r < rows; ++r) {
            const uint8_t* row = &blocks[size_t(r) * size_t(columns)];
            for (int c = 0; c < columns; ++c) heights[size_t(c)] = row[c] ? heights[size_t(c)] + 1 : 0;
            rising.clear();
            for (int c = 0; c <= columns; ++c) {
                const int h = c < columns ? heights[size_t(c)] : 0;
                int start = c;
                while (!rising.empty() && rising.back().height >= h) {
                    const Bar bar = rising.back();
                    rising.pop_back();
                    if (long(bar.height) * (c - bar.start) > best) {
                        best = long(bar.height) * (c - bar.start);
                        bestX = bar.start, bestY = r - bar.height + 1, bestW = c - bar.start,
                        bestH = bar.height;
                    }
                    start = bar.start;
                }
                if (h > 0) rising.push_back({start, h});
            }
        }
        if (best < kFewestBlocks) break;
        found =
            Rect(float(bestX * kBlock), float(bestY * kBlock), float(bestW * kBlock), float(bestH * kBlock));
        for (int r = bestY; r < bestY + bestH; ++r)
            std::fill_n(&blocks[size_t(r) * size_t(columns) + size_t(bestX)], bestW, uint8_t(0));
    }
}

void Texture2D::setAliasTexParameters() {
    gl::setSampling(_glName, false);
    _linear = false;
}

void Texture2D::setAntiAliasTexParameters() {
    gl::setSampling(_glName, true);
    _linear = true;
}

}  // namespace eng
