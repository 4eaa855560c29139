// The GL driver and SDL keep some allocations for the life of the process;
// they are not ours to free. The leak checker names them only while their
// libraries are still loaded, so those stay loaded to the end of the run.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <glob.h>

namespace {
struct KeepDriverLoaded {
    KeepDriverLoaded() {
        const char* libs[] = {"libEGL.so.1", "libEGL_mesa.so.0", "libGLESv2.so.2", "libGLX_mesa.so.0", "libgallium_dri.so", "libglapi.so.0"};
        for (const char* lib : libs) dlopen(lib, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
        glob_t g{};
        if (glob("/usr/lib/*/dri/swrast_dri.so", 0, nullptr, &g) == 0)
            for (size_t i = 0; i < g.gl_pathc; ++i) dlopen(g.gl_pathv[i], RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
        globfree(&g);
        if (glob("/usr/lib/*/libLLVM-*.so*", 0, nullptr, &g) == 0)
            for (size_t i = 0; i < g.gl_pathc; ++i) dlopen(g.gl_pathv[i], RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
        globfree(&g);
    }
} keepDriverLoaded;
} // namespace
#endif

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL2\n"
           "leak:libEGL\n"
           "leak:libGLES\n"
           "leak:libGLX\n"
           "leak:libglapi\n"
           "leak:_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libdrm\n"
           "leak:libexpat\n"
           "leak:libdbus\n"
           "leak:libX11\n"
           "leak:libwayland\n";
}
