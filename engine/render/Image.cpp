// Picture decoding and PNG writing on stb_image / stb_image_write. The implementations are compiled
// here as static functions, so another module may include the same headers without a symbol clash.
#include "engine/render/Image.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wcast-qual"
#if defined(__clang__)
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace eng {

bool Image::initWithImageFile(const std::string& filename) {
    auto& files = FileUtils::getInstance();
    std::string path = files.fullPathForFilename(filename);
    bool ok = false;
    std::vector<uint8_t> bytes;
    if (!path.empty()) bytes = files.getDataFromFile(path, &ok);
    if (!ok || bytes.empty()) {
        log("IMAGE: cannot read '%s'", filename.c_str());
        return false;
    }
    if (!initWithImageData(bytes.data(), bytes.size())) {
        log("IMAGE: cannot decode '%s' (%s)", filename.c_str(), stbi_failure_reason());
        return false;
    }
    return true;
}

bool Image::initWithImageData(const uint8_t* data, size_t size) {
    if (!data || size == 0 || size > size_t(INT32_MAX)) return false;
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
    if (!pixels) return false;
    std::vector<uint8_t> rgba(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return initWithRawData(std::move(rgba), w, h, false);
}

bool Image::initWithRawData(std::vector<uint8_t> rgba, int width, int height, bool premultiplied) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return false;
    _data = std::move(rgba);
    _width = width;
    _height = height;
    _premultiplied = premultiplied;
    return true;
}

void Image::premultiplyAlpha() {
    if (_premultiplied) return;
    for (size_t i = 0; i + 3 < _data.size(); i += 4) {
        unsigned a = _data[i + 3];
        if (a == 255) continue;
        // Rounded a·c/255 without a division.
        for (int c = 0; c < 3; ++c) {
            unsigned v = _data[i + c] * a + 128;
            _data[i + c] = uint8_t((v + (v >> 8)) >> 8);
        }
    }
    _premultiplied = true;
}

namespace {
void writeToVector(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

bool Image::saveToFile(const std::string& fullPath, bool isRGBA) const {
    if (_data.empty()) {
        log("IMAGE: nothing to save to '%s'", fullPath.c_str());
        return false;
    }
    const int channels = isRGBA ? 4 : 3;
    std::vector<uint8_t> pixels(size_t(_width) * size_t(_height) * size_t(channels));
    for (size_t src = 0, dst = 0; src < _data.size(); src += 4, dst += size_t(channels)) {
        unsigned a = _data[src + 3];
        for (int c = 0; c < 3; ++c) {
            unsigned v = _data[src + c];
            // Premultiplied colour goes back to straight colour for the file.
            if (_premultiplied && a != 255) v = a ? std::min(255u, (v * 255 + a / 2) / a) : 0;
            pixels[dst + c] = uint8_t(v);
        }
        if (isRGBA) pixels[dst + 3] = uint8_t(a);
    }
    std::vector<uint8_t> png;
    if (!stbi_write_png_to_func(writeToVector, &png, _width, _height, channels, pixels.data(),
                                _width * channels)) {
        log("IMAGE: cannot encode '%s'", fullPath.c_str());
        return false;
    }
    if (!FileUtils::getInstance().writeDataToFile(png, fullPath)) {
        log("IMAGE: cannot write '%s'", fullPath.c_str());
        return false;
    }
    return true;
}

Color4B Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color4B::TRANSPARENT;
    const uint8_t* p = &_data[(size_t(y) * size_t(_width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace eng
