#pragma once
// What the loop needs from the machine it runs on. The SDL2 backend opens a
// window; the null backend (headless runs, tests) simulates a fixed frame time.
#include <string>

namespace engine {

class Platform {
public:
    virtual ~Platform() = default;
    /// Reads pending events into engine::Input; false once the user asked to quit.
    virtual bool PollEvents() = 0;
    /// Seconds since start on this platform's clock (simulated when headless).
    virtual double Now() = 0;
    /// Called once per frame after the frame's updates; draws when there is a screen.
    virtual void Render() {}
    /// Moves the clock on to the next frame (headless) or waits for it (vsync / frame cap).
    virtual void EndFrame() {}
    virtual bool IsHeadless() const = 0;
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    virtual std::string Name() const = 0;
};

} // namespace engine
