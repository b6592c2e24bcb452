// An off-screen colour target with a texture (stored bottom-up, as GL does). Made and read by the GL
// executor's side (gl/FrameBuffer.cpp); the queue only passes it along.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class Texture2D;

class FrameBuffer {
public:
    FrameBuffer(int width, int height);
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;
    Texture2D* texture() const { return _texture; }
    int width() const { return _width; }
    int height() const { return _height; }
    uint32_t glName() const { return _fbo; }
    /// Reads the pixels back (premultiplied RGBA8); `flipToTopFirst` turns the bottom-up storage the
    /// right way up.
    std::vector<uint8_t> readPixels(bool flipToTopFirst) const;
    /// Bytes of colour storage held by every frame buffer alive (for the memory benchmark).
    static size_t liveBytes();

private:
    uint32_t _fbo = 0;
    Texture2D* _texture = nullptr;
    int _width, _height;
};

}  // namespace eng
