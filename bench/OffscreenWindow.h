#pragma once
// The window the drawing benchmarks measure in: 1280 x 720 on the offscreen video driver, Mesa's
// software rasteriser with two threads, no vsync and fixed 1/60 s frames, so figures compare across runs.
#include "platform/sdl/SdlPlatform.h"

#include <cstdlib>

namespace bench {

inline platform::SdlOptions OffscreenWindowOptions() {
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::SdlOptions o;
    o.width = 1280;
    o.height = 720;
    o.vsync = false;
    o.fixedFrameSeconds = 1.0 / 60.0;
    o.resizable = false;
    return o;
}

} // namespace bench
