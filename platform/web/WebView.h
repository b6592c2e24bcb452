// The GL view on the page's canvas: a WebGL 1 context, and the canvas's size in device pixels as the
// frame size. The browser presents the canvas when the frame's callback returns, so swapping does
// nothing.
#pragma once

#include <emscripten/html5_webgl.h>

#include "engine/core/GLView.h"

namespace eng::web {

class WebView : public eng::GLView {
public:
    /// Null (and a log line) when the canvas gives no WebGL context.
    static WebView* create(const std::string& name, const char* canvasSelector);
    ~WebView() override;
    void setFrameSize(float width, float height) override;

    /// Fits the canvas into the window at the aspect chosen at start, sharp at the device's pixel
    /// ratio; the frame follows.
    void fitToWindow();
    bool landscape() const { return _landscape; }
    /// Canvas CSS pixels (origin top left) to frame pixels.
    Vec2 toFrame(double cssX, double cssY) const;

private:
    WebView() = default;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE _context = 0;
    const char* _canvas = "#canvas";
    bool _landscape = false;
    double _pixelsPerCss = 1;
};

}  // namespace eng::web
