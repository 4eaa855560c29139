#pragma once
// What the game may ask of its window: the executable connects these to the
// backend it picked; headless runs leave them empty and nothing happens.
#include <functional>

namespace engine {

class Display {
public:
    /// Full screen on the desktop, or a window.
    static inline std::function<void(bool fullscreen)> SetFullscreen;
    /// The window's size in pixels (kept while full screen, used once it is left).
    static inline std::function<void(int width, int height)> SetWindowSize;
    /// Frames a second the window holds to; 0 follows the display's refresh.
    static inline std::function<void(int fps)> SetFrameCap;
    /// Whether the machine has a touch screen, and an accelerometer to steer by tilting.
    static inline std::function<bool()> HasTouch;
    static inline std::function<bool()> HasTilt;

    static bool Touch() { return HasTouch && HasTouch(); }
    static bool Tilt() { return HasTilt && HasTilt(); }
    /// Forgets every connection (tests, the end of a run).
    static void Disconnect() {
        SetFullscreen = nullptr;
        SetWindowSize = nullptr;
        SetFrameCap = nullptr;
        HasTouch = nullptr;
        HasTilt = nullptr;
    }
};

} // namespace engine
