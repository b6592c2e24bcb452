// The renderer: the queue collects the frame, the executor draws it.
#include "engine/render/Renderer.h"

#include "engine/base/Log.h"

namespace eng {

Renderer::~Renderer() {
    releaseGL();
}

bool Renderer::initGL() {
    return _executor.init();
}

// The destructor calls this too, so it runs a second time when the host has already released.
void Renderer::releaseGL() {
    _queue.reset();
    _executor.release();
}

Renderer& Renderer::getInstance() {
    // Built on the first call and destroyed at program exit, where the destructor goes through
    // releaseGL().
    static Renderer renderer;
    return renderer;
}

void Renderer::setScreen(const Size& designSize, int pixelWidth, int pixelHeight) {
    _queue.setScreen(designSize, pixelWidth, pixelHeight);
}

void Renderer::addQuad(const Quad& quad, Texture2D* texture, const BlendFunc& blend, ShaderKind shader) {
    _queue.add(&quad, 1, texture, blend, shader);
}

void Renderer::addQuads(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend,
                        ShaderKind shader) {
    _queue.add(quads, count, texture, blend, shader);
}

void Renderer::setColorMask(bool r, bool g, bool b, bool a) {
    _queue.setColorMask(r, g, b, a);
}

void Renderer::pushTarget(FrameBuffer* target, const Color4F* clear) {
    // A null target pushes nothing, so its caller must leave out the matching popTarget() as well.
    if (target) _queue.pushTarget(target, target->width(), target->height(), target->texture(), clear);
}

void Renderer::popTarget() {
    if (!_queue.popTarget()) log("RENDER: a render target was ended that was never begun");
}

void Renderer::clear(const Color4F& color) {
    _queue.clear(color);
}

void Renderer::render() {
    if (_queue.empty()) return;
    _queue.joinDraws();
    // The executor is set up here if initGL() has not done it; a failed init() is tried again at
    // the next non-empty render().
    if (_executor.ready() || _executor.init()) {
        const GLExecutor::Calls calls = _executor.execute(_queue);
        // Added, not assigned, as render() may run several times between resets: 5 draws, then 3,
        // count as 8.
        _queue.stats().drawCalls += calls.draws;
        _queue.stats().copies += calls.copies;
    }
    // Reached even when init() failed: that drawing is dropped rather than piling up for a later
    // render().
    _queue.clearCommands();
}

void Renderer::flushFrame() {
    _executor.flush();
}

std::vector<uint8_t> Renderer::readScreenPixels(int* width, int* height) const {
    const int w = _queue.pixelWidth(), h = _queue.pixelHeight();
    if (width) *width = w;
    if (height) *height = h;
    return _executor.readScreenPixels(w, h);
}

void Renderer::resetStats() {
    // Must come before the reset, which would otherwise leave lastFrameStats() with cleared
    // counters.
    _lastFrame = _queue.stats();
    _queue.resetStats();
}

}  // namespace eng
