// An off-screen colour target with a texture (stored bottom-up, as GL does). Made and read by the GL
// executor's side (gl/FrameBuffer.cpp); the queue only passes it along.
//
// A target can ask to be drawn the way up the window is, where the driver offers it: the rasteriser
// then meets every picture drawn into it exactly as on the window (the same pixel rows, the same rule
// for the pixels an edge passes through), so a turned or linearly sampled picture comes out the same
// bytes as drawn there, and its texture is stored top row first. Where the driver can also store it
// in the window's byte order and copy it (gl/WindowCopy.h), it is, and a draw of it texel for texel
// onto the window becomes a copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class Texture2D;

class FrameBuffer {
public:
    enum class Rows { BottomFirst, AsTheWindow };
    FrameBuffer(int width, int height, Rows rows = Rows::BottomFirst);
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;
    Texture2D* texture() const { return _texture; }
    int width() const { return _width; }
    int height() const { return _height; }
    uint32_t glName() const { return _fbo; }
    /// Drawn the way up the window is: the texture holds the picture's top row first.
    bool topRowFirst() const { return _topRowFirst; }
    /// Reads the pixels back (premultiplied RGBA8); `flipToTopFirst` turns the bottom-up storage the
    /// right way up.
    std::vector<uint8_t> readPixels(bool flipToTopFirst) const;
    /// Bytes of storage it holds: its colour, and the depth a target copied onto the window carries.
    size_t byteSize() const;
    /// Bytes of storage held by every frame buffer alive (for the memory benchmark).
    static size_t liveBytes();

private:
    uint32_t _fbo = 0;
    uint32_t _depth = 0;  // a renderbuffer
    Texture2D* _texture = nullptr;
    int _width, _height;
    bool _topRowFirst = false;
};

}  // namespace eng
