#pragma once
// An offscreen window of the real renderer for picture tests: fixed 1/60 s frames,
// no vsync, the highest quality. Empty, with the reason, where offscreen GL is missing.
#include "engine/Screen.h"
#include "platform/sdl/SdlPlatform.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace testing_support {

inline std::unique_ptr<platform::SdlPlatform> OpenOffscreenWindow(int width, int height, std::string* error) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::SdlOptions o;
    o.width = width;
    o.height = height;
    o.fixedFrameSeconds = 1.0 / 60.0;
    o.vsync = false;
    auto window = std::make_unique<platform::SdlPlatform>(o);
    if (!window->Open(error)) return nullptr;
    engine::Screen::qualityLevel = 2;
    return window;
}

} // namespace testing_support
