#include "platform/sdl/FramePacer.h"

#include <chrono>
#include <thread>

namespace platform {

namespace {
// The scheduler may wake a sleeper this late; the last stretch is slept finely, then spun.
constexpr double kCoarseMargin = 0.002;
constexpr double kFineStep = 0.0002;
constexpr double kSpinWindow = 0.0003;

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

FramePacer::FramePacer()
    : FramePacer(SteadySeconds, [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }) {}

FramePacer::FramePacer(Clock clock, Sleeper sleeper) : m_clock(std::move(clock)), m_sleep(std::move(sleeper)) {}

void FramePacer::SetRate(double framesPerSecond) {
    m_interval = framesPerSecond > 0.0 ? 1.0 / framesPerSecond : 0.0;
    m_due = -1.0;
}

void FramePacer::SleepUntil(double deadline) {
    for (double left = deadline - m_clock(); left > 0.0; left = deadline - m_clock()) {
        if (left > kCoarseMargin) m_sleep(left - kCoarseMargin);
        else if (left > kSpinWindow) m_sleep(kFineStep);
        else std::this_thread::yield();
    }
}

double FramePacer::Wait() {
    if (m_interval <= 0.0) return 0.0;
    const double start = m_clock();
    if (m_due < 0.0) {
        m_due = start + m_interval;
        return 0.0;
    }
    double now = start;
    if (now < m_due) {
        SleepUntil(m_due);
        now = m_clock();
    }
    // Frames keep to a steady beat; after a stall of more than a frame the beat starts again from now.
    m_due += m_interval;
    if (m_due < now) m_due = now + m_interval;
    return now - start;
}

} // namespace platform
