// Render targets: a texture with an FBO. A new target starts transparent.
#include "engine/render/FrameBuffer.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLExecutor.h"

namespace eng {

namespace {
size_t g_liveBytes = 0;

#ifndef __EMSCRIPTEN__
// Whether the driver draws a target the way up its window is (Mesa's software rasteriser does).
bool drawsTargetsAsTheWindow() {
    static const bool offered = [] {
        const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        return extensions && std::strstr(extensions, "GL_MESA_framebuffer_flip_y") != nullptr;
    }();
    return offered;
}
#endif
}  // namespace

#ifndef __EMSCRIPTEN__
// GL ES 3.1's, which takes the extension's parameter; the GL ES 2.0 headers do not declare it.
extern "C" GL_APICALL void GL_APIENTRY glFramebufferParameteri(GLenum target, GLenum pname, GLint param);
#endif

FrameBuffer::FrameBuffer(int width, int height, Rows rows)
    : _width(std::max(width, 1)), _height(std::max(height, 1)) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    _texture = new Texture2D();
    _texture->initEmpty(_width, _height);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    _fbo = fbo;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->getName(), 0);
#ifndef __EMSCRIPTEN__
    if (rows == Rows::AsTheWindow && drawsTargetsAsTheWindow()) {
        glFramebufferParameteri(GL_FRAMEBUFFER, GL_FRAMEBUFFER_FLIP_Y_MESA, GL_TRUE);
        _topRowFirst = true;
    }
#else
    (void)rows;
#endif
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        log("RENDER: a %d x %d render target is not usable on this GPU", _width, _height);
    // A new texture's content is undefined: start transparent.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    _texture->setVisibleRect(Rect::ZERO);
    g_liveBytes += _texture->byteSize();
}

FrameBuffer::~FrameBuffer() {
    if (_fbo) {
        GLuint fbo = _fbo;
        glDeleteFramebuffers(1, &fbo);
    }
    if (_texture) {
        g_liveBytes -= std::min(g_liveBytes, _texture->byteSize());
        _texture->release();
    }
}

size_t FrameBuffer::liveBytes() {
    return g_liveBytes;
}

std::vector<uint8_t> FrameBuffer::readPixels(bool flipToTopFirst) const {
    std::vector<uint8_t> rows(size_t(_width) * size_t(_height) * 4);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (flipToTopFirst) GLExecutor::flipRows(rows, _width, _height);
    return rows;
}

}  // namespace eng
