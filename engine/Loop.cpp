/*
 * Advances the game frame by frame: it sets the Time fields, runs hooks and starts, spends
 * s_accumulator on fixed steps, then runs the updates, routines, scene step and destroys. During
 * fixed steps Time::time and Time::deltaTime carry the fixed clock, and the frame's values are put
 * back before the updates. Run wraps this with input, events and drawing.
 */
#include "engine/Loop.h"

#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {
std::map<int, std::function<void()>>& StartHooks() {
    static std::map<int, std::function<void()>> hooks;
    return hooks;
}
int g_nextHook = 1;
// Allows for rounding in the accumulator: 0.4 s of game time at 0.004 is 100 steps.
constexpr double kStepSlack = 1e-9;
} // namespace

void Loop::Frame(double realDeltaSeconds) {
    if (realDeltaSeconds < 0) realDeltaSeconds = 0;
    ++Time::frameCount;
    // Only game time is clamped; the unscaled fields keep the real duration.
    const double clamped = std::min(realDeltaSeconds, static_cast<double>(Time::maximumDeltaTime));
    Time::unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
    Time::unscaledTime += realDeltaSeconds;
    const double scaled = clamped * Time::timeScale;
    Time::deltaTime = static_cast<float>(scaled);
    Time::smoothDeltaTime = Time::smoothDeltaTime * 0.8f + Time::deltaTime * 0.2f;
    Time::time += scaled;

    // Loops over a copy, so a hook may add or remove hooks; such changes take effect from the next
    // frame.
    for (auto& [id, hook] : std::map<int, std::function<void()>>(StartHooks())) hook();

    World::RunStarts();

    // A pause discards the partial step, so play resumes with an empty accumulator.
    if (Time::timeScale <= 0.0f) s_accumulator = 0.0;
    else s_accumulator += scaled;
    int steps = 0;
    const double frameTime = Time::time;
    const float frameDelta = Time::deltaTime;
    // With 0.05 stored and steps of 0.02, two steps run and 0.01 is carried over. The time scale
    // is read again before each step, so setting it to zero inside a step ends the loop.
    while (Time::timeScale > 0.0f && s_accumulator + kStepSlack >= Time::fixedDeltaTime &&
           steps < kMaxFixedStepsPerFrame) {
        const double step = Time::fixedDeltaTime;
        Time::inFixedTimeStep = true;
        Time::fixedTime += step;
        Time::time = Time::fixedTime;
        Time::deltaTime = static_cast<float>(step);
        World::RunFixedUpdate();
        Routines::ResumeFixed();
        // Starts requested during a step need not wait for the next frame.
        World::RunStarts();
        ++Time::fixedStepCount;
        s_accumulator -= step;
        ++steps;
    }
    Time::inFixedTimeStep = false;
    // Past the step budget the backlog is dropped, so a slow frame cannot snowball.
    if (steps == kMaxFixedStepsPerFrame && s_accumulator > Time::fixedDeltaTime) s_accumulator = Time::fixedDeltaTime;
    // kStepSlack can admit a step that is a hair short, which leaves a tiny negative rest.
    if (s_accumulator < 0) s_accumulator = 0;
    s_fixedLastFrame = steps;
    Time::time = frameTime;
    Time::deltaTime = frameDelta;

    World::RunUpdate();
    Routines::ResumeFrame();
    World::RunLateUpdate();
    SceneManager::Step();
    World::RunDestroys();
}

void Loop::Run(Platform& platform, const std::function<bool()>& shouldStop) {
    double last = platform.Now();
    while (!s_quit) {
        Input::BeginFrame();
        if (!platform.PollEvents()) break;
        double now = platform.Now();
        Time::realtimeSinceStartup = now;
        Frame(now - last);
        last = now;
        platform.Render();
        platform.EndFrame();
        // Tested after a complete frame, so the frame that meets the condition is still drawn.
        if (shouldStop && shouldStop()) break;
    }
}

int Loop::AddFrameStartHook(std::function<void()> hook) {
    StartHooks().emplace(g_nextHook, std::move(hook));
    return g_nextHook++;
}

void Loop::RemoveFrameStartHook(int id) { StartHooks().erase(id); }

// Hooks and the Time fields are left as they are.
void Loop::Reset() {
    s_quit = false;
    s_fixedLastFrame = 0;
    s_accumulator = 0.0;
}

} // namespace engine
