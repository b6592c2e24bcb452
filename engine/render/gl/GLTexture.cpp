/*
 * Turns pixel arrays into GL texture names and wraps those names in framebuffers, keeping no
 * record of them: the caller holds each name and hands it back for updating or deletion. Both
 * creators share one helper that fixes clamping and filtering; the BGRA one then fills its storage
 * in swizzled bands. Creating, updating and changing the sampling leave the texture bound on the
 * active unit, so a caller that caches the binding must account for it. Zero stands for failure,
 * and updating, sampling and deleting ignore it.
 */
#include "engine/render/gl/GLTexture.h"

#ifdef __EMSCRIPTEN__
#include <GLES2/gl2.h>
#else
#include <GLES3/gl31.h>  // glFramebufferParameteri, which takes the flip extension's parameter
#endif
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <vector>

namespace eng::gl {

namespace {
uint32_t create(int width, int height, GLenum format, const void* pixels) {
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name) return 0;
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Pictures of any size: ES 2.0 allows that only without mipmaps and with clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The default minifying filter reads mipmaps; none are made here, so without this the texture
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    return name;
}
}  // namespace

uint32_t createTexture(int width, int height, const void* pixels) {
    return create(width, height, GL_RGBA, pixels);
}

uint32_t createTextureAsTheWindow(int width, int height, const uint8_t* rgba) {
    const uint32_t name = create(width, height, GL_BGRA_EXT, nullptr);
    if (!name || !rgba) return name;
    // Swizzled a band of rows at a time: a full-window picture needs no second copy of itself.
    constexpr int kBand = 64;
    const size_t rowBytes = size_t(width) * 4;
    // The first band is the largest, so the buffer fits them all: a picture 100 rows high goes up
    // as 64 rows from row 0, then 36 from row 64.
    std::vector<uint8_t> bgra(rowBytes * size_t(std::min(height, kBand)));
    for (int top = 0; top < height; top += kBand) {
        const int rows = std::min(kBand, height - top);
        const uint8_t* from = rgba + size_t(top) * rowBytes;
        const size_t bytes = size_t(rows) * rowBytes;
        for (size_t i = 0; i < bytes; i += 4) {
            // Red and blue change places while green and alpha stay: 10, 20, 30, 255 goes up as
            // 30, 20, 10, 255.
            bgra[i] = from[i + 2];
            bgra[i + 1] = from[i + 1];
            bgra[i + 2] = from[i];
            bgra[i + 3] = from[i + 3];
        }
        // Relies on create() having left this texture bound.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, width, rows, GL_BGRA_EXT, GL_UNSIGNED_BYTE, bgra.data());
    }
    return name;
}

uint32_t createFramebuffer(uint32_t texture, bool asTheWindow) {
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
#ifndef __EMSCRIPTEN__
    // The flip belongs to the framebuffer object, so it is set while that object is bound.
    if (asTheWindow) glFramebufferParameteri(GL_FRAMEBUFFER, GL_FRAMEBUFFER_FLIP_Y_MESA, GL_TRUE);
#else
    (void)asTheWindow;  // never offered there
#endif
    return fbo;
}

// createFramebuffer() leaves its result bound, so the binding found on entry is saved and put
// back, and a caller in the middle of drawing keeps its target.
uint32_t createCopySource(uint32_t texture) {
#ifdef __EMSCRIPTEN__
    (void)texture;
    return 0;  // no blit there
#else
    if (!texture) return 0;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    // A picture's rows are stored top first, as the window's are: read the way up the window is.
    const GLuint fbo = createFramebuffer(texture, true);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Restored before the completeness result is acted on, so both outcomes leave the caller's
    // framebuffer bound.
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (!complete) {
        glDeleteFramebuffers(1, &fbo);
        return 0;
    }
    return fbo;
#endif
}

void deleteCopySource(uint32_t framebuffer) {
    if (!framebuffer) return;
    GLuint fbo = framebuffer;
    glDeleteFramebuffers(1, &fbo);
}

// The block must lie inside the texture, or GL rejects the upload and the old pixels stay.
void updateTexture(uint32_t name, int x, int y, int width, int height, const void* pixels) {
    if (!name) return;
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void deleteTexture(uint32_t name) {
    if (!name) return;
    GLuint n = name;
    glDeleteTextures(1, &n);
}

void setSampling(uint32_t name, bool linear) {
    if (!name) return;
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

int maxTextureSize() {
    // Stays zero if the query writes nothing.
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return int(size);
}

}  // namespace eng::gl
