// Frame pacing in a window: the pacer on a simulated clock, then a real offscreen
// window run for a stretch of wall time, which must draw no more frames than the cap
// allows, keep no more than two frames queued, and keep game time with the wall clock.
#include "tests/common/SceneFixture.h"

#include "platform/gl/GlRenderer.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/SdlPlatform.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderStats.h"
#include "engine/render/Texture2D.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace engine;

namespace {

/// A clock that moves only when read (a microsecond, so a spin ends) or slept on
/// (always a little late, as a real scheduler wakes).
struct FakeTime {
    double now = 0.0;
    double slept = 0.0;
    static constexpr double kLateWake = 0.00005;
    platform::FramePacer Pacer() {
        return platform::FramePacer([this] { return now += 1e-6; },
                                    [this](double s) {
                                        now += s + kLateWake;
                                        slept += s + kLateWake;
                                    });
    }
};

struct PaceCase {
    const char* name;
    double rate;
    double work;       ///< seconds each frame takes before it ends
    int stallFrame;    ///< this frame takes `stall` seconds instead (-1: none)
    double stall;
    double minInterval; ///< no frame may end sooner than this after the one before
    double meanInterval; ///< mean frame interval over the run (0: not checked)
};

void PrintTo(const PaceCase& c, std::ostream* os) { *os << c.name; }

class FramePacerCases : public ::testing::TestWithParam<PaceCase> {};

} // namespace

TEST_P(FramePacerCases, HoldsFramesToTheRate) {
    const PaceCase c = GetParam();
    FakeTime t;
    platform::FramePacer pacer = t.Pacer();
    pacer.SetRate(c.rate);
    const int frames = 120;
    std::vector<double> ends;
    double spun = 0.0;
    for (int i = 0; i < frames; ++i) {
        t.now += i == c.stallFrame ? c.stall : c.work;
        const double before = t.now, sleptBefore = t.slept;
        const double waited = pacer.Wait();
        spun = std::max(spun, waited - (t.slept - sleptBefore));
        EXPECT_NEAR(waited, t.now - before, 1e-5);
        ends.push_back(t.now);
    }
    for (int i = 1; i < frames; ++i) EXPECT_GE(ends[i] - ends[i - 1], c.minInterval - 1e-6) << "frame " << i;
    if (c.meanInterval > 0) {
        EXPECT_NEAR((ends.back() - ends.front()) / (frames - 1), c.meanInterval, c.meanInterval * 0.002);
    }
    // The wait is slept, not spun: at most the last fraction of a millisecond goes round in a loop.
    EXPECT_LT(spun, 0.0006);
}

INSTANTIATE_TEST_SUITE_P(
    Pacer, FramePacerCases,
    ::testing::Values(
        PaceCase{"fast_frames_wait_for_the_beat", 60, 0.001, -1, 0, 1.0 / 60, 1.0 / 60},
        PaceCase{"frames_slower_than_the_rate_never_wait", 60, 0.025, -1, 0, 0.025, 0.025},
        // After a stall the beat starts again: no burst of short frames to catch up.
        PaceCase{"a_stall_is_not_made_up_by_rushing", 60, 0.001, 30, 0.2, 1.0 / 60, 0},
        PaceCase{"rate_zero_leaves_frames_unpaced", 0, 0.001, -1, 0, 0.001, 0.001}),
    [](const testing::TestParamInfo<PaceCase>& i) { return std::string(i.param.name); });

namespace {

struct WindowCase {
    const char* name;
    bool vsync;
    int fps;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class WindowPacing : public testing_support::SceneFixture, public ::testing::WithParamInterface<WindowCase> {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    void TearDown() override {
        World::Clear();
        window.reset();
        Texture2D::decodeImages = false;
        SceneFixture::TearDown();
    }
    bool OpenWindow(platform::SdlOptions o) {
        window = std::make_unique<platform::SdlPlatform>(o);
        std::string error;
        if (window->Open(&error)) return true;
        window.reset();
        openError = error;
        return false;
    }
    std::unique_ptr<platform::SdlPlatform> window;
    std::string openError;
};

} // namespace

TEST_P(WindowPacing, WallTimeIsGameTimeAndFramesStayUnderTheCap) {
    const WindowCase c = GetParam();
    platform::SdlOptions o;
    o.width = 160;
    o.height = 90;
    o.vsync = c.vsync;
    o.fps = c.fps;
    if (!OpenWindow(o)) GTEST_SKIP() << "offscreen GL is not available here (" << openError << ")";
    GameObject* cam = GameObject::Create("Main Camera");
    cam->AddComponent<Camera>();

    const double seconds = 1.5;
    const double start = window->Now();
    int maxQueued = 0;
    Loop::Run(*window, [&] {
        maxQueued = std::max(maxQueued, window->queuedFrames());
        return window->Now() - start >= seconds;
    });
    const double wall = window->Now() - start;
    const double cap = window->frameRateCap();
    EXPECT_GE(cap, c.fps > 0 ? c.fps : 1);
    // A slow machine draws fewer frames; none may draw more than the cap lets through.
    EXPECT_LE(Time::frameCount, wall * cap * 1.05 + 3) << "cap " << cap << " Hz over " << wall << " s";
    EXPECT_GT(Time::frameCount, 10);
    EXPECT_LE(maxQueued, 2);
    // Game time keeps up with the wall clock (frames stay far below the loop's clamp).
    EXPECT_NEAR(Time::time, Time::unscaledTime, 0.2);
    EXPECT_NEAR(Time::unscaledTime, wall, 0.1);
    EXPECT_NEAR(Time::fixedTime, Time::time, Time::fixedDeltaTime + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Offscreen, WindowPacing,
                         ::testing::Values(WindowCase{"no_vsync_60", false, 60}, WindowCase{"vsync_requested_60", true, 60},
                                           WindowCase{"display_refresh", true, 0}),
                         [](const testing::TestParamInfo<WindowCase>& i) { return std::string(i.param.name); });

TEST(GlRendererInit, FailsOnAContextInError) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::SdlOptions o;
    o.width = 64;
    o.height = 64;
    o.fixedFrameSeconds = 1.0 / 60.0;
    auto window = std::make_unique<platform::SdlPlatform>(o);
    std::string error;
    if (!window->Open(&error)) GTEST_SKIP() << "offscreen GL is not available here (" << error << ")";
    // An invalid enum leaves GL_INVALID_ENUM raised on the window's context.
    auto glEnable = reinterpret_cast<void (*)(unsigned)>(SDL_GL_GetProcAddress("glEnable"));
    ASSERT_NE(glEnable, nullptr);
    glEnable(0xFFFFu);
    platform::gl::Renderer second;
    EXPECT_FALSE(second.Init(&error));
    EXPECT_NE(error.find("GL_INVALID_ENUM"), std::string::npos) << error;
    World::Clear();
    window.reset();
    Texture2D::decodeImages = false;
}
