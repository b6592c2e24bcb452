// Sanitizer builds only: keeps the system's GL driver loaded until the process ends, and tells
// LeakSanitizer which libraries' one-time allocations to pass over.
//
// Mesa's driver is unloaded when the GL context goes; LeakSanitizer then reports the driver's own
// allocations from an "unknown module" that no suppression can name. Loaded with RTLD_NODELETE, its
// frames keep their library names. Our own code is never suppressed.
#include <dlfcn.h>

__attribute__((constructor)) static void keep_gl_driver_loaded(void) {
    static const char* const libraries[] = {
        "libEGL.so.1", "libEGL_mesa.so.0", "libGLESv2.so.2", "libGLdispatch.so.0", "libglapi.so.0",
        "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so",
        "libLLVM-15.so.1"};
    for (unsigned i = 0; i < sizeof libraries / sizeof libraries[0]; ++i) {
        dlopen(libraries[i], RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
}

const char* __lsan_default_suppressions(void);
const char* __lsan_default_suppressions(void) {
    return "leak:swrast_dri.so\n"
           "leak:kms_swrast_dri.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libEGL.so\n"
           "leak:libGLdispatch.so\n"
           "leak:libglapi.so\n"
           "leak:libLLVM-15.so\n"
           "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:libpulse\n";
}
