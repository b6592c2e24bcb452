// Atlas pages: shelves of pictures, each with a one-texel border repeating its edges.
#include "engine/render/TextureAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/render/gl/GLTexture.h"

namespace eng {

namespace {

// A freed slot is taken again by a picture that fills at least this share of it.
constexpr int kFillToReuse = 2;  // one half

}  // namespace

AtlasPage::AtlasPage() {
    setPixelSize(kWidth, kHeight);
}

bool AtlasPage::reserve(int width, int height, int* x, int* y) {
    if (width > kWidth || height > kHeight) return false;
    // A freed slot it fits well, the snuggest first, then the highest and leftmost: slots are freed
    // in whatever order the cache lets pictures go, which must not decide where a picture lands.
    const auto before = [](const Slot& a, const Slot& b) {
        const long areaA = long(a.width) * a.height, areaB = long(b.width) * b.height;
        return areaA != areaB ? areaA < areaB : a.y != b.y ? a.y < b.y : a.x < b.x;
    };
    auto best = _free.end();
    for (auto it = _free.begin(); it != _free.end(); ++it)
        if (it->width >= width && it->height >= height &&
            long(width) * height * kFillToReuse >= long(it->width) * it->height &&
            (best == _free.end() || before(*it, *best)))
            best = it;
    if (best != _free.end()) {
        *x = best->x, *y = best->y;
        _taken.push_back(*best);
        _free.erase(best);
        ++_residents;
        return true;
    }
    // The lowest shelf it fits on, or a new one under the last.
    Shelf* shelf = nullptr;
    for (Shelf& s : _shelves)
        if (s.height >= height && kWidth - s.used >= width && (!shelf || s.height < shelf->height))
            shelf = &s;
    if (!shelf) {
        const int top = _shelves.empty() ? 0 : _shelves.back().y + _shelves.back().height;
        if (kHeight - top < height) return false;
        _shelves.push_back({top, height, 0});
        shelf = &_shelves.back();
    }
    *x = shelf->used, *y = shelf->y;
    shelf->used += width;
    _taken.push_back({*x, *y, width, shelf->height});
    ++_residents;
    return true;
}

void AtlasPage::vacate(int x, int y, int width, int height) {
    // The slot keeps the size it was given (a shelf's height, a freed slot's size).
    const auto it =
        std::find_if(_taken.begin(), _taken.end(), [&](const Slot& s) { return s.x == x && s.y == y; });
    if (it == _taken.end() || width > it->width || height > it->height) return;
    _free.push_back(*it);
    _taken.erase(it);
    --_residents;
}

TextureAtlas::~TextureAtlas() {
    clear();
}

bool TextureAtlas::suits(const Texture2D& measured) {
    return measured.getPixelsWide() <= AtlasPage::kLargestPicture &&
           measured.getPixelsHigh() <= AtlasPage::kLargestPicture && !measured.isFullyTransparent() &&
           !measured.isUniform();
}

bool TextureAtlas::place(Texture2D& texture, const uint8_t* premultiplied) {
    constexpr int b = AtlasPage::kBorder;
    const int w = texture.getPixelsWide(), h = texture.getPixelsHigh();
    const int bw = w + 2 * b, bh = h + 2 * b;
    int x = 0, y = 0;
    AtlasPage* page = nullptr;
    for (AtlasPage* p : _pages)
        if (p->reserve(bw, bh, &x, &y)) {
            page = p;
            break;
        }
    if (!page) {
        auto* fresh = new AtlasPage();
        if (!fresh->initEmpty(AtlasPage::kWidth, AtlasPage::kHeight) || !fresh->reserve(bw, bh, &x, &y)) {
            fresh->release();
            return false;
        }
        _pages.push_back(fresh);
        page = fresh;
    }
    // The picture with its border: the edge rows and columns once more outside it.
    std::vector<uint8_t> framed(size_t(bw) * size_t(bh) * 4);
    for (int fy = 0; fy < bh; ++fy) {
        const int sy = std::clamp(fy - b, 0, h - 1);
        const uint8_t* row = premultiplied + size_t(sy) * size_t(w) * 4;
        uint8_t* out = &framed[size_t(fy) * size_t(bw) * 4];
        for (int i = 0; i < b; ++i) {
            std::memcpy(out + size_t(i) * 4, row, 4);
            std::memcpy(out + size_t(b + w + i) * 4, row + size_t(w - 1) * 4, 4);
        }
        std::memcpy(out + size_t(b) * 4, row, size_t(w) * 4);
    }
    gl::updateTexture(page->getName(), x, y, bw, bh, framed.data());
    texture.setAtlasPlace(page, x + b, y + b);
    return true;
}

void TextureAtlas::dropEmptyPages() {
    std::erase_if(_pages, [](AtlasPage* p) {
        if (p->residents() > 0) return false;
        p->release();
        return true;
    });
}

void TextureAtlas::clear() {
    for (AtlasPage* p : _pages) p->release();
    _pages.clear();
}

size_t TextureAtlas::totalBytes() const {
    size_t bytes = 0;
    for (const AtlasPage* p : _pages) bytes += p->byteSize();
    return bytes;
}

}  // namespace eng
