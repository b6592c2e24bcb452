// Decoded pictures: RGBA8, top row first. PNG and JPEG in, PNG out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"

namespace eng {

class Image : public Ref {
public:
    Image() = default;
    /// Decodes a file found along the search path. False (and one log line naming it) when it fails.
    bool initWithImageFile(const std::string& filename);
    bool initWithImageData(const uint8_t* data, size_t size);
    /// Takes RGBA8 pixels, top row first.
    bool initWithRawData(std::vector<uint8_t> rgba, int width, int height, bool premultiplied);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    const std::vector<uint8_t>& getData() const { return _data; }
    std::vector<uint8_t>& data() { return _data; }
    bool hasPremultipliedAlpha() const { return _premultiplied; }
    /// Multiplies colour by alpha in place (done once at texture load).
    void premultiplyAlpha();
    /// The picture as PNG bytes (straight alpha; RGB only with isRGBA false); empty on failure.
    std::vector<uint8_t> encodePng(bool isRGBA = true) const;
    /// Writes a PNG (with alpha when isRGBA; premultiplied pixels are written back straight).
    bool saveToFile(const std::string& fullPath, bool isRGBA = true) const;
    Color4B pixelAt(int x, int y) const;

private:
    std::vector<uint8_t> _data;
    int _width = 0, _height = 0;
    bool _premultiplied = false;
};

}  // namespace eng
