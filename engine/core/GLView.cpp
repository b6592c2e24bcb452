/*
 * Holds the mapping between window pixels and design points. Both size setters end in
 * updateScale(), so the two converters can rely on current scales and work out the centring
 * offsets themselves. The factory and the context attributes live in function-local statics shared
 * by all views; setFactory() has to run before create() can return a view.
 */
#include "engine/core/GLView.h"

#include <algorithm>

namespace eng {

namespace {
std::function<GLView*(const std::string&)>& factory() {
    static std::function<GLView*(const std::string&)> f;
    return f;
}
GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}
}  // namespace

GLView* GLView::create(const std::string& viewName) {
    // Calling an empty std::function would throw, so a missing factory yields null instead.
    if (!factory()) return nullptr;
    GLView* view = factory()(viewName);
    if (view) view->_viewName = viewName;
    return view;
}

void GLView::setFactory(std::function<GLView*(const std::string&)> f) {
    factory() = std::move(f);
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs() = attrs;
}

const GLContextAttrs& GLView::getGLContextAttrs() {
    return contextAttrs();
}

void GLView::setFrameSize(float width, float height) {
    _frameSize = Size(width, height);
    updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    _designSize = Size(width, height);
    _policy = policy;
    updateScale();
}

Size GLView::getDesignResolutionSize() const {
    return hasDesignResolution() ? _designSize : _frameSize;
}

void GLView::updateScale() {
    // The converters divide by these scales, so unusable sizes fall back to 1 rather than 0 or
    // infinity. hasDesignResolution() tests only the width, hence the separate height check.
    if (!hasDesignResolution() || _designSize.height <= 0 || _frameSize.width <= 0 ||
        _frameSize.height <= 0) {
        _scaleX = _scaleY = 1;
        return;
    }
    _scaleX = _frameSize.width / _designSize.width;
    _scaleY = _frameSize.height / _designSize.height;
    // Design 960x640 in a 1920x1080 frame gives scales 2 and 1.6875. SHOW_ALL uses 1.6875 for
    // both, leaving 150 pixels free at each side; NO_BORDER uses 2, cutting 100 pixels off top and
    // bottom.
    if (_policy == ResolutionPolicy::SHOW_ALL) _scaleX = _scaleY = std::min(_scaleX, _scaleY);
    if (_policy == ResolutionPolicy::NO_BORDER) _scaleX = _scaleY = std::max(_scaleX, _scaleY);
}

// The design area is centred in the frame (exact fit covers it wholly); the window's y grows downwards.
Vec2 GLView::viewToWorld(const Vec2& viewPoint) const {
    const Size design = getDesignResolutionSize();
    const float offsetX = (_frameSize.width - design.width * _scaleX) / 2;
    const float offsetY = (_frameSize.height - design.height * _scaleY) / 2;
    return {(viewPoint.x - offsetX) / _scaleX, design.height - (viewPoint.y - offsetY) / _scaleY};
}

// Exact inverse of viewToWorld(), so the offsets must be computed the same way in both.
Vec2 GLView::worldToView(const Vec2& worldPoint) const {
    const Size design = getDesignResolutionSize();
    const float offsetX = (_frameSize.width - design.width * _scaleX) / 2;
    const float offsetY = (_frameSize.height - design.height * _scaleY) / 2;
    return {worldPoint.x * _scaleX + offsetX, (design.height - worldPoint.y) * _scaleY + offsetY};
}

}  // namespace eng
