#include "engine/render/gl/GLTexture.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    return name;
}
}  // namespace

uint32_t createTexture(int width, int height, const void* pixels) {
    return create(width, height, GL_RGBA, pixels);
}

uint32_t createTextureAsTheWindow(int width, int height) {
    return create(width, height, GL_BGRA_EXT, nullptr);
}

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
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return int(size);
}

}  // namespace eng::gl
