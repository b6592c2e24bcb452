/*
 * Finds out whether the driver can draw targets the way up the window is, and whether it can also
 * copy them onto it. Each answer is worked out at the first call and kept for the life of the
 * process, so a context must be current by then. The second answer requires the first.
 */
#include "engine/render/gl/WindowCopy.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdio>
#include <cstring>

namespace eng::gl {

#ifndef __EMSCRIPTEN__
namespace {
bool offers(const char* extension) {
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, extension) != nullptr;
}
}  // namespace
#endif

bool drawsTargetsAsTheWindow() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    static const bool offered = offers("GL_MESA_framebuffer_flip_y");
    return offered;
#endif
}

bool copiesTargetsToTheWindow() {
#ifdef __EMSCRIPTEN__
    return false;  // WebGL 1 has no blit
#else
    static const bool offered = [] {
        const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        int major = 0;
        // "OpenGL ES 2.0" gives 2 and is refused; a string without that prefix fails the scan.
        if (!version || std::sscanf(version, "OpenGL ES %d", &major) != 1 || major < 3) return false;
        if (!drawsTargetsAsTheWindow() || !offers("GL_EXT_texture_format_BGRA8888")) return false;
        // A copy between byte orders is a shaded draw again.
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        // The read format depends on the bound framebuffer, so the window's own, 0, is bound for
        // the query.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GLint format = 0;
        glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &format);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        return format == GL_BGRA_EXT;
    }();
    return offered;
#endif
}

}  // namespace eng::gl
