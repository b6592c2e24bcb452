// The view: the window's pixel size (frame size) and the design resolution the game lays out in.
//
// With EXACT_FIT the design area is stretched independently in x and y over the whole frame, so
// Director::getWinSize() is always the design size. Hosts derive from it to own a real surface.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace eng {

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL };

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8,
        multisamplingCount = 0;
};

class GLView : public Ref {
public:
    /// Makes a view through the host's factory (the desktop host installs one); null without a host.
    static GLView* create(const std::string& viewName);
    static void setFactory(std::function<GLView*(const std::string&)> factory);
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static const GLContextAttrs& getGLContextAttrs();

    /// Window size in pixels.
    virtual void setFrameSize(float width, float height);
    Size getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    /// The frame size until a design resolution is set.
    Size getDesignResolutionSize() const;
    bool hasDesignResolution() const { return _designSize.width > 0; }
    /// Window pixels (origin top left) to design points (origin bottom left).
    Vec2 viewToWorld(const Vec2& viewPoint) const;
    Vec2 worldToView(const Vec2& worldPoint) const;
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    const std::string& getViewName() const { return _viewName; }

    virtual void swapBuffers() {}
    virtual void makeCurrent() {}
    /// False when the host has closed the window.
    virtual bool isOpen() const { return true; }
    virtual void end() {}

protected:
    GLView() = default;
    void updateScale();
    std::string _viewName;
    Size _frameSize;
    Size _designSize;
    ResolutionPolicy _policy = ResolutionPolicy::EXACT_FIT;
    float _scaleX = 1, _scaleY = 1;
};

}  // namespace eng
