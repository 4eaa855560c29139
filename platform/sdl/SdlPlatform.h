#pragma once
// The desktop and phone backend: an SDL2 window with an OpenGL ES 3.0 context,
// the GL renderer, and SDL's keyboard, mouse, pads, touch and sensors feeding
// engine::Input. Runs with SDL_VIDEODRIVER=offscreen when there is no display.
// SDL types stay in the .cpp file.
#include "engine/Platform.h"
#include "engine/InputBindings.h"

#include <memory>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct SdlOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
    std::string title = "Air Fight";
    /// Frames a second the window holds to: -1 follows engine::Time::targetFrameRate, 0 the display's refresh.
    int fps = -1;
    /// Frames of exactly this many seconds instead of the real clock (screenshots, benchmarks; 0 = real).
    double fixedFrameSeconds = 0.0;
    /// Draws only the frames that end up in a screenshot (fast scripted captures).
    bool drawOnlyForScreenshot = false;
};

class SdlPlatform : public engine::Platform {
public:
    explicit SdlPlatform(SdlOptions options = {});
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    /// Opens the window, the GL context and the renderer. False with a reason when it cannot.
    bool Open(std::string* error);
    void Close();

    bool PollEvents() override;
    double Now() override;
    void Render() override;
    void EndFrame() override;
    bool IsHeadless() const override { return false; }
    int ScreenWidth() const override;
    int ScreenHeight() const override;
    std::string Name() const override { return "sdl"; }

    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen();
    /// Resizes the window (a full-screen window takes the size when it is left).
    void SetWindowSize(int width, int height);
    /// Frames a second to hold to from now on; 0 follows the display's refresh.
    void SetFrameCap(int fps);
    /// Whether a touch screen or an accelerometer is there.
    bool HasTouch() const;
    bool HasTilt() const;
    /// Writes the first frame drawn at or after `gameSeconds` of game time to `path`
    /// (PNG), then asks the loop to quit.
    void RequestScreenshot(std::string path, double gameSeconds);
    bool screenshotWritten() const;
    /// Writes what the last Render drew (call before EndFrame).
    bool SaveScreenshot(const std::string& path);
    /// The pixels of what the last Render drew, RGBA, top row first.
    bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);

    /// Waits for the GPU to finish the frame (benchmarks).
    void FinishGpu();
    /// Leaves parts of the frame out (bits of gl::Renderer::Pass), to measure what each costs.
    void SetSkippedPasses(int passes);

    /// Frames a second the window never exceeds: the rate `SdlOptions::fps` names (the
    /// display's refresh for 0 or less), a little above it with vsync on.
    double frameRateCap() const;
    /// Frames submitted that the GPU may not have drawn yet (at most two).
    int queuedFrames() const;

    /// The bindings in play (engine::InputBindings::Current()).
    engine::InputBindings& bindings();
    /// The video driver SDL chose ("x11", "wayland", "offscreen", ...).
    std::string videoDriver() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace platform
