// The GL driver and SDL keep some allocations for the life of the process;
// they are not ours to free.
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
