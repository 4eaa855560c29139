#pragma once
// The one game loop: real frame time, clamped, times the time scale, feeds an
// accumulator; whole fixed steps run while it holds enough (at most 8 a frame);
// then one frame step (Update, routines, LateUpdate) and one draw.
#include <functional>

namespace engine {

class Platform;

class Loop {
public:
    static constexpr int kMaxFixedStepsPerFrame = 8;

    /// Runs one frame that lasted `realDeltaSeconds` of real time.
    static void Frame(double realDeltaSeconds);
    /// Drives frames from the platform until Quit() or `shouldStop()` says so.
    static void Run(Platform& platform, const std::function<bool()>& shouldStop = {});

    static void Quit() { s_quit = true; }
    static bool quitRequested() { return s_quit; }
    static int fixedStepsLastFrame() { return s_fixedLastFrame; }
    /// Called at the start of each frame, before the updates (scripted input, watches).
    static int AddFrameStartHook(std::function<void()> hook);
    static void RemoveFrameStartHook(int id);
    /// Back to the start state (tests).
    static void Reset();

private:
    static inline bool s_quit = false;
    static inline int s_fixedLastFrame = 0;
    static inline double s_accumulator = 0.0;
};

} // namespace engine
