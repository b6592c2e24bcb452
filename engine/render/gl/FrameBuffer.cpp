// Render targets: a texture with an FBO. A new target starts transparent.
#include "engine/render/FrameBuffer.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLExecutor.h"
#include "engine/render/gl/GLTexture.h"
#include "engine/render/gl/WindowCopy.h"

namespace eng {

namespace {
size_t g_liveBytes = 0;
}  // namespace

FrameBuffer::FrameBuffer(int width, int height, Rows rows)
    : _width(std::max(width, 1)), _height(std::max(height, 1)) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    const bool asTheWindow = rows == Rows::AsTheWindow && gl::drawsTargetsAsTheWindow();
    const bool copied = asTheWindow && gl::copiesTargetsToTheWindow();
    _texture = new Texture2D();
    _texture->initEmpty(_width, _height, copied ? Texture2D::Bytes::AsTheWindow : Texture2D::Bytes::Rgba);
    _fbo = gl::createFramebuffer(_texture->getName(), asTheWindow);
    _topRowFirst = asTheWindow;
    if (copied) {
        _texture->setWindowCopySource(_fbo);
        // The window has a depth buffer, and the software rasteriser takes another path, with other
        // rounding, into a target in the window's byte order without one. One never tested against
        // keeps the target's pixels the window's.
        GLuint depth = 0;
        glGenRenderbuffers(1, &depth);
        _depth = depth;
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, _width, _height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        log("RENDER: a %d x %d render target is not usable on this GPU", _width, _height);
    // A new texture's content is undefined: start transparent.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    _texture->setVisibleRect(Rect::ZERO);
    g_liveBytes += byteSize();
}

FrameBuffer::~FrameBuffer() {
    if (_fbo) {
        GLuint fbo = _fbo;
        glDeleteFramebuffers(1, &fbo);
    }
    if (_depth) {
        GLuint depth = _depth;
        glDeleteRenderbuffers(1, &depth);
    }
    g_liveBytes -= std::min(g_liveBytes, byteSize());
    if (_texture) {
        _texture->setWindowCopySource(0);
        _texture->release();
    }
}

size_t FrameBuffer::byteSize() const {
    const size_t pixels = size_t(_width) * size_t(_height);
    return (_texture ? _texture->byteSize() : 0) + (_depth ? pixels * 2 : 0);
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
