// The GL ES 2.0 side of the renderer: shaders, the vertex and index buffers, GL state and render
// targets. It runs a RenderQueue's commands in order; every GL call of the renderer is in gl/.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/RenderQueue.h"

namespace eng {

class GLExecutor {
public:
    GLExecutor() = default;
    GLExecutor(const GLExecutor&) = delete;
    GLExecutor& operator=(const GLExecutor&) = delete;

    /// Compiles the shaders and makes the buffers; needs a current context.
    bool init();
    /// Drops the GL objects (before the context goes away).
    void release();
    bool ready() const { return _ready; }

    /// The draw calls made, and of them those made as copies.
    struct Calls {
        unsigned draws = 0, copies = 0;
    };
    /// Draws the queue's commands.
    Calls execute(const RenderQueue& queue);
    /// Hands the frame's drawing to the driver.
    void flush();
    /// The screen's pixels (premultiplied RGBA8, top row first).
    std::vector<uint8_t> readScreenPixels(int width, int height) const;

    /// GL reads and stores rows bottom first; pictures are top row first.
    static void flipRows(std::vector<uint8_t>& rows, int width, int height);

private:
    static constexpr int kProgramCount = 4;  // ShaderKind's three and the untinted texture
    // What is bound while the queue executes.
    struct Target {
        uint32_t fbo;
        int pixelWidth, pixelHeight;
        float worldWidth, worldHeight;
    };
    Target screenTarget() const;
    Target currentTarget() const { return _targets.empty() ? screenTarget() : _targets.back(); }
    void bindTarget(const Target& t);
    void applyMask();
    void clearNow(const Color4F& c);
    void setAttributes(size_t firstQuad);
    /// Copies a draw of a target stored as the window is, laid texel for texel onto the window, where
    /// the copy gives its bytes; false (nothing done) for any other draw.
    bool copiedOntoTheWindow(const RenderQueue::Command& c, const std::vector<Quad>& quads);

    bool _ready = false;
    uint32_t _programs[kProgramCount] = {};
    int _projection[kProgramCount] = {};
    // The frame's vertices go into the next buffer of a ring, rewritten in place while they fit: a
    // buffer allocated again every frame costs the software driver fresh pages each time, and
    // the ring keeps a render() from rewriting vertices an earlier one in the same frame still draws.
    static constexpr int kVertexBuffers = 4;
    uint32_t _vertexBuffers[kVertexBuffers] = {};
    size_t _vertexCapacity[kVertexBuffers] = {};  // bytes
    int _nextVertexBuffer = 0;
    uint32_t _indexBuffer = 0;

    // Render targets entered and not yet left (a target may stay entered across frames).
    std::vector<Target> _targets;
    bool _mask[4] = {true, true, true, true};
    Size _design;
    int _pixelWidth = 0, _pixelHeight = 0;

    // GL state cached while execute() runs.
    int _boundProgram = -1;
    uint32_t _boundTexture = 0;
    int _blendEnabled = -1;
    BlendFunc _boundBlend{0xffffffffu, 0xffffffffu};
    // One quad's copy: GL rows of the target read, pixels of the window written.
    struct CopyRect {
        int sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1;
    };
    std::vector<CopyRect> _copies;  // one draw's, kept for their capacity
};

}  // namespace eng
