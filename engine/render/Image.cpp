// Picture decoding and PNG writing: PNG through stb_image, JPEG through libjpeg-turbo (stb_image's
// JPEG decoder reads tables a damaged file never filled), PNG out through stb_image_write. The stb
// implementations are compiled here as static functions, so another module may include the same
// headers without a symbol clash. Sizes are checked before anything is decoded: a damaged header must
// not make us allocate gigabytes.
#include "engine/render/Image.h"

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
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
        log("IMAGE: cannot decode '%s' (damaged, too large, or not a PNG or JPEG picture)", filename.c_str());
        return false;
    }
    return true;
}

namespace {

// Far above any picture of the game (768 × 1024 at most), far below what would exhaust memory.
constexpr int kMaxSide = 8192;
constexpr size_t kMaxPixels = size_t(1) << 24;  // 64 MB of RGBA

bool sizeAllowed(long width, long height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           size_t(width) * size_t(height) <= kMaxPixels;
}

bool isJpeg(const uint8_t* data, size_t size) {
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFailed(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

void jpegQuiet(j_common_ptr) {}

// libjpeg reports errors by longjmp: nothing with a destructor lives in this frame.
bool decodeJpeg(const uint8_t* data, size_t size, std::vector<uint8_t>& rgba, int& width, int& height) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFailed;
    errors.manager.output_message = jpegQuiet;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
        !sizeAllowed(long(info.image_width), long(info.image_height))) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    width = int(info.output_width);
    height = int(info.output_height);
    rgba.resize(size_t(width) * size_t(height) * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &rgba[size_t(info.output_scanline) * size_t(width) * 4];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

struct ChunkWalk {
    bool fits = true;  // false: a chunk claims more bytes than the file holds
    size_t end = 8;    // after the last whole chunk walked
};

// Calls visit(offset, length, type) for each whole chunk after the PNG signature, up to IEND.
template <class Visit>
ChunkWalk forEachPngChunk(const uint8_t* data, size_t size, Visit visit) {
    constexpr size_t kFrame = 12;  // length, type, CRC
    ChunkWalk walk;
    while (walk.end + kFrame <= size) {
        const uint32_t length = bigEndian32(data + walk.end);
        if (length > size - walk.end - kFrame) {
            walk.fits = false;
            break;
        }
        const uint8_t* type = data + walk.end + 4;
        visit(walk.end, kFrame + length, type);
        walk.end += kFrame + length;
        if (std::memcmp(type, "IEND", 4) == 0) break;
    }
    return walk;
}

// What stb_image must not see. A chunk that claims more bytes than the file holds: stb_image reserves
// what an IDAT chunk claims (up to 2 GB) before it finds the bytes missing, so the picture is refused
// here (stb_image would refuse it too, but only after that). And a first IDAT chunk of no bytes, which
// stb_image copies into the buffer it has not made yet (a copy of nothing to a null pointer, harmless
// but undefined, and it stops a sanitizer run): empty IDAT chunks carry nothing, so the picture goes to
// stb_image without them (`stripped`, left empty when there are none).
bool preparePng(const uint8_t* data, size_t size, std::vector<uint8_t>& stripped) {
    const auto isEmptyData = [](size_t length, const uint8_t* type) {
        return length == 12 && std::memcmp(type, "IDAT", 4) == 0;
    };
    bool found = false;
    const ChunkWalk walk = forEachPngChunk(data, size, [&](size_t, size_t length, const uint8_t* type) {
        found = found || isEmptyData(length, type);
    });
    if (!walk.fits) return false;
    if (!found) return true;
    stripped.assign(data, data + 8);
    forEachPngChunk(data, size, [&](size_t at, size_t length, const uint8_t* type) {
        if (!isEmptyData(length, type)) stripped.insert(stripped.end(), data + at, data + at + length);
    });
    stripped.insert(stripped.end(), data + walk.end, data + size);  // whatever follows, as it was
    return true;
}

bool decodePng(const uint8_t* data, size_t size, std::vector<uint8_t>& rgba, int& width, int& height) {
    std::vector<uint8_t> stripped;
    if (!preparePng(data, size, stripped)) return false;
    if (!stripped.empty()) {
        data = stripped.data();
        size = stripped.size();
    }
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, int(size), &w, &h, &channels) || !sizeAllowed(w, h)) return false;
    stbi_uc* pixels = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
    if (!pixels) return false;
    rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    width = w;
    height = h;
    return true;
}

}  // namespace

bool Image::initWithImageData(const uint8_t* data, size_t size) {
    if (!data || size == 0 || size > size_t(INT32_MAX)) return false;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    const bool ok =
        isJpeg(data, size) ? decodeJpeg(data, size, rgba, w, h) : decodePng(data, size, rgba, w, h);
    return ok && initWithRawData(std::move(rgba), w, h, false);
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

std::vector<uint8_t> Image::encodePng(bool isRGBA) const {
    std::vector<uint8_t> png;
    if (_data.empty()) return png;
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
    if (!stbi_write_png_to_func(writeToVector, &png, _width, _height, channels, pixels.data(),
                                _width * channels))
        png.clear();
    return png;
}

bool Image::saveToFile(const std::string& fullPath, bool isRGBA) const {
    if (_data.empty()) {
        log("IMAGE: nothing to save to '%s'", fullPath.c_str());
        return false;
    }
    const std::vector<uint8_t> png = encodePng(isRGBA);
    if (png.empty()) {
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
