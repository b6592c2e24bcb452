// The batched GL ES 2.0 renderer.
//
// Nodes queue quads during the visit, in visit order. Consecutive quads that share texture, blend
// function, shader and colour mask go out in one draw call. Quads wholly outside the current target
// are dropped at queue time (parked sprites cost next to nothing), fully transparent ones too.
// Render-target switches and colour-mask changes are queued as commands, so they take effect in
// order. render() executes the queue now. Only render/ talks to GL.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace eng {

class Texture2D;

struct V2F_C4B_T2F {
    Vec2 position;  // world coordinates
    Color4B color;  // premultiplied
    float u, v;
};

struct Quad {
    V2F_C4B_T2F bl, br, tl, tr;
};

enum class ShaderKind : uint8_t { TextureColor, TextureAlphaOnly /* glyphs: colour × texture alpha */, Color };

class FrameBuffer;

class Renderer {
public:
    Renderer();
    ~Renderer();
    /// Creates the GL objects; needs a current context.
    bool initGL();
    /// Drops the GL objects and everything queued; the host calls it before its context goes away.
    void releaseGL();

    /// Queues one quad. The texture may be null for a plain colour quad.
    void addQuad(const Quad& quad, Texture2D* texture, const BlendFunc& blend,
                 ShaderKind shader = ShaderKind::TextureColor);
    void addQuads(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend,
                  ShaderKind shader = ShaderKind::TextureColor);
    /// Restricts colour writes from here on (true, true, true, true restores).
    void setColorMask(bool r, bool g, bool b, bool a);

    /// Start drawing into a frame buffer (nested targets are allowed); the projection maps world
    /// points (0..width, 0..height) onto it. Clear if `clear` is given.
    void pushTarget(FrameBuffer* target, const Color4F* clear);
    void popTarget();
    /// Clears the current target now-in-order.
    void clear(const Color4F& color);

    /// Executes everything queued.
    void render();
    /// Hands the frame's drawing to the GL driver. A window's buffer swap does this; an offscreen
    /// surface's swap does not, and a software driver then keeps every frame's commands queued.
    void flushFrame();

    /// The screen: the design size and the window's pixel size.
    void setScreen(const Size& designSize, int pixelWidth, int pixelHeight);
    /// Reads the screen's pixels as they are now (premultiplied RGBA8, top row first); call after
    /// render() and before the buffers are swapped.
    std::vector<uint8_t> readScreenPixels(int* width, int* height) const;

    struct Stats {
        unsigned drawCalls = 0;
        unsigned quads = 0;
        unsigned culled = 0;
        double coveredPixels = 0;  // pixels written, summed over all quads drawn
    };
    /// Counters since the last resetStats() (the host resets once per frame).
    const Stats& stats() const { return _stats; }
    const Stats& lastFrameStats() const { return _lastFrame; }
    void resetStats();

    static Renderer& getInstance();

private:
    // Culls, merges and queues quads as given (addQuads first turns pictures of one colour into plain
    // colour quads).
    void queue(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend,
               ShaderKind shader);

    struct Impl;
    Impl* _impl;
    Stats _stats, _lastFrame;
};

/// An off-screen colour target with a texture (stored bottom-up, as GL does).
class FrameBuffer {
public:
    FrameBuffer(int width, int height);
    ~FrameBuffer();
    Texture2D* texture() const { return _texture; }
    int width() const { return _width; }
    int height() const { return _height; }
    uint32_t glName() const { return _fbo; }
    /// Reads the pixels back (premultiplied RGBA8); `flipToTopFirst` turns the bottom-up storage the
    /// right way up.
    std::vector<uint8_t> readPixels(bool flipToTopFirst) const;

private:
    uint32_t _fbo = 0;
    Texture2D* _texture = nullptr;
    int _width, _height;
};

}  // namespace eng
