// Texture upload. Pictures arrive top row first, so texture coordinate v = 0 is the picture's top row;
// frame-buffer textures have the drawn scene's bottom row there instead (stored bottom-up).
#include "engine/render/Texture2D.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Image.h"

namespace eng {

namespace {
void setSampling(uint32_t name, GLint filter) {
    if (!name) return;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

uint32_t createTexture(int width, int height, const void* pixels) {
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name) return 0;
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Pictures of any size: ES 2.0 allows that only without mipmaps and with clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return name;
}
}  // namespace

Texture2D::~Texture2D() {
    if (_glName) {
        GLuint name = _glName;
        glDeleteTextures(1, &name);
    }
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) return false;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (maxSize > 0 && (image->getWidth() > maxSize || image->getHeight() > maxSize)) {
        log("TEXTURE: %d x %d is larger than the GL limit %d", image->getWidth(), image->getHeight(),
            int(maxSize));
        return false;
    }
    if (!image->hasPremultipliedAlpha()) image->premultiplyAlpha();

    if (_glName) {
        GLuint old = _glName;
        glDeleteTextures(1, &old);
    }
    _width = image->getWidth();
    _height = image->getHeight();
    const auto& data = image->getData();
    measureContent(data.data());
    _glName = createTexture(_width, _height, data.data());
    return true;
}

bool Texture2D::initEmpty(int pixelsWide, int pixelsHigh) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) return false;
    if (_glName) {
        GLuint old = _glName;
        glDeleteTextures(1, &old);
    }
    _width = pixelsWide;
    _height = pixelsHigh;
    _glName = createTexture(_width, _height, nullptr);
    setContentFlags(false, false);
    _uniform = false;
    _opaqueRects.fill(Rect::ZERO);
    _visibleRect = Rect(0, 0, float(_width), float(_height));
    return true;
}

void Texture2D::measureContent(const uint8_t* premultiplied) {
    int minX = _width, maxX = -1, minY = _height, maxY = -1;
    bool allOpaque = true;
    _uniform = _width > 0 && _height > 0;
    for (int y = 0; y < _height; ++y) {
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
        minX = std::min(minX, first);
        maxX = std::max(maxX, last);
        minY = std::min(minY, y);
        maxY = y;
    }
    if (_uniform) _uniformColor = {premultiplied[0], premultiplied[1], premultiplied[2], premultiplied[3]};
    _opaqueRects.fill(Rect::ZERO);
    if (allOpaque) _opaqueRects[0] = Rect(0, 0, float(_width), float(_height));
    if (!allOpaque && maxX >= 0) measureOpaqueRects(premultiplied);
    setContentFlags(maxX < 0, allOpaque);
    _visibleRect = maxX < 0 ? Rect::ZERO
                            : Rect(float(minX), float(minY), float(maxX - minX + 1), float(maxY - minY + 1));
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
    setSampling(_glName, GL_NEAREST);
    _linear = false;
}

void Texture2D::setAntiAliasTexParameters() {
    setSampling(_glName, GL_LINEAR);
    _linear = true;
}

}  // namespace eng
