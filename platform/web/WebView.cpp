/*
 * Creates the WebGL context on the page's canvas and keeps three sizes in step: the canvas's CSS
 * size, its drawing buffer and the engine's frame size. Creation picks the orientation and does a
 * first fit, and later calls to fitToWindow redo the sums for the current window with that same
 * orientation. Each fit also stores the scale that toFrame uses, so pointer positions match the
 * latest size.
 */
#include "platform/web/WebView.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace eng::web {

namespace {
// The page's inner size in CSS pixels.
EM_JS(double, windowInnerWidth, (), { return window.innerWidth; });
EM_JS(double, windowInnerHeight, (), { return window.innerHeight; });
}  // namespace

WebView* WebView::create(const std::string& name, const char* canvasSelector) {
    const GLContextAttrs& attrs = GLView::getGLContextAttrs();
    EmscriptenWebGLContextAttributes webgl;
    emscripten_webgl_init_context_attributes(&webgl);
    webgl.majorVersion = 1;
    webgl.minorVersion = 0;
    // The page shows the colours as drawn: an opaque canvas, as the desktop window is.
    webgl.alpha = EM_FALSE;
    webgl.depth = attrs.depthBits > 0;
    webgl.stencil = attrs.stencilBits > 0;
    webgl.antialias = attrs.multisamplingCount > 0;
    webgl.premultipliedAlpha = EM_TRUE;
    webgl.preserveDrawingBuffer = EM_FALSE;
    webgl.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvasSelector, &webgl);
    // Emscripten reports a failed creation as zero or a negative code, which the log line prints.
    if (context <= 0) {
        log("WEB: this browser gives no WebGL context (%d)", int(context));
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);

    auto* view = new WebView();
    view->_viewName = name;
    view->_context = context;
    view->_canvas = canvasSelector;
    // The orientation is chosen once, as a device would at launch.
    view->_landscape = windowInnerWidth() > windowInnerHeight();
    // The fit reads both the canvas selector and the orientation, so it has to come after they are
    // set.
    view->fitToWindow();
    view->autorelease();
    return view;
}

WebView::~WebView() {
    if (_context > 0) emscripten_webgl_destroy_context(_context);
}

void WebView::setFrameSize(float width, float height) {
    // Sets the drawing buffer's size, which is separate from the CSS size on the page.
    emscripten_set_canvas_element_size(_canvas, int(width), int(height));
    GLView::setFrameSize(width, height);
}

void WebView::fitToWindow() {
    const double aspect = _landscape ? 4.0 / 3.0 : 3.0 / 4.0;  // width over height
    const double innerW = std::max(1.0, windowInnerWidth()), innerH = std::max(1.0, windowInnerHeight());
    // Full width is tried first, and the height limits it if that is too tall. A landscape 1600 x
    // 900 window would need 1200 rows, so the canvas becomes 1200 x 900.
    double cssW = innerW, cssH = innerW / aspect;
    if (cssH > innerH) {
        cssH = innerH;
        cssW = innerH * aspect;
    }
    cssW = std::floor(cssW);
    cssH = std::floor(cssH);
    emscripten_set_element_css_size(_canvas, cssW, cssH);
    // One drawing pixel per device pixel: sharp on high-density screens.
    const double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
    const int pixelsW = std::max(1, int(std::lround(cssW * ratio)));
    const int pixelsH = std::max(1, int(std::lround(cssH * ratio)));
    // Taken from the rounded width, not from the ratio: 601 CSS pixels at 1.25 give 751 pixels and
    // a scale of 751 / 601.
    _pixelsPerCss = double(pixelsW) / cssW;
    setFrameSize(float(pixelsW), float(pixelsH));
}

Vec2 WebView::toFrame(double cssX, double cssY) const {
    return {float(cssX * _pixelsPerCss), float(cssY * _pixelsPerCss)};
}

}  // namespace eng::web
