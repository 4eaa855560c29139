#pragma once
// The headless backend: no window, no sound, a simulated clock that moves by a
// fixed frame time (1/60 s by default), so runs repeat exactly.
#include "engine/Platform.h"

#include <functional>

namespace platform {

class NullPlatform : public engine::Platform {
public:
    explicit NullPlatform(double frameSeconds = 1.0 / 60.0, int width = 1280, int height = 720)
        : m_frame(frameSeconds), m_width(width), m_height(height) {}

    bool PollEvents() override {
        // Each frame starts one frame time after the last.
        ++m_frames;
        m_now = static_cast<double>(m_frames) * m_frame;
        return true;
    }
    double Now() override { return m_now; }
    /// Headless frames run as fast as they can, except while the game waits on
    /// the network: then a frame lasts at most its own length of real time, so
    /// game-time waits never run ahead of real replies.
    void EndFrame() override {
        if (WaitForIo) WaitForIo(m_frame);
    }
    static inline std::function<void(double maxSeconds)> WaitForIo;
    bool IsHeadless() const override { return true; }
    int ScreenWidth() const override { return m_width; }
    int ScreenHeight() const override { return m_height; }
    std::string Name() const override { return "null"; }

private:
    double m_frame;
    int m_width, m_height;
    long long m_frames = 0;
    double m_now = 0.0;
};

} // namespace platform
