#pragma once
// Holds a window's frames to a target rate. A driver that ignores vsync (or has no
// display to wait for) would otherwise take frames as fast as they come: every core
// busy, the driver's queue and memory growing, and the loop's clamp eating game time.
// The wait sleeps for most of the gap and spins only its last fraction of a
// millisecond, so frames end on time without a core kept busy.
#include <functional>

namespace platform {

class FramePacer {
public:
    /// Seconds on a steady clock.
    using Clock = std::function<double()>;
    /// Sleeps about this many seconds (may wake late, never early by much).
    using Sleeper = std::function<void(double)>;

    /// The steady clock and the thread's sleep.
    FramePacer();
    FramePacer(Clock clock, Sleeper sleeper);

    /// Frames a second to hold to; 0 or less leaves frames unpaced.
    void SetRate(double framesPerSecond);
    double interval() const { return m_interval; }

    /// Ends a frame: waits while the frame came sooner than one interval after the one
    /// before. A frame that ran late is not waited for, and a stall does not make the
    /// next frames rush to catch up. Returns the seconds waited.
    double Wait();

private:
    void SleepUntil(double deadline);

    Clock m_clock;
    Sleeper m_sleep;
    double m_interval = 0.0;
    double m_due = -1.0; ///< when the current frame may end; < 0 before the first frame
};

} // namespace platform
