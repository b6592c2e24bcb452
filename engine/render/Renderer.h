// The batched GL ES 2.0 renderer: a render queue (RenderQueue.h: culling, batching, what opaque
// pictures hide, the counters) and the GL executor that draws it (gl/GLExecutor.h).
//
// Nodes queue quads during the visit, in visit order; render() executes the queue now. Only
// engine/render/gl talks to GL.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/gl/GLExecutor.h"

namespace eng {

class Texture2D;

class Renderer {
public:
    using Stats = RenderStats;

    Renderer() = default;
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

    /// Counters since the last resetStats() (the host resets once per frame).
    const Stats& stats() const { return _queue.stats(); }
    const Stats& lastFrameStats() const { return _lastFrame; }
    /// What is queued and not yet executed (for the benchmarks' breakdown of a frame).
    const RenderQueue& queue() const { return _queue; }
    /// Joins the queued draws as render() does (RenderQueue::joinDraws), to look at them first.
    void joinDraws() { _queue.joinDraws(); }
    /// Whether render() joins draws (on unless a test compares the bytes both ways).
    void setJoining(bool on) { _queue.setJoining(on); }
    /// Leaves a queued command out of this frame (RenderQueue::leaveOut).
    void leaveOut(size_t command) { _queue.leaveOut(command); }
    void resetStats();

    static Renderer& getInstance();

private:
    RenderQueue _queue;
    GLExecutor _executor;
    Stats _lastFrame;
};

}  // namespace eng
