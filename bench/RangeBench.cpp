// Frame time of the test range drawn offscreen at 1280 x 720 on Mesa's software
// rasteriser with two threads (LP_NUM_THREADS=2), every effect on, while the
// player's fighter fires its gun and missiles at the dummies from the behind view.
// References in the same run: an empty frame of the same window, and the range
// with the effects pass left out.
#include "flow/RangeScene.h"
#include "platform/gl/GlRenderer.h"
#include "bench/OffscreenWindow.h"
#include "platform/sdl/SdlPlatform.h"

#include "combat/InputControls.h"
#include "combat/Player.h"
#include "core/Cipher.h"
#include "engine/Overrides.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Loop.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderStats.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

using namespace engine;

namespace {

struct RangeTiming {
    double mean = 0, p95 = 0;
};

// As the game runs: one frame prepared while the GPU draws the last.
RangeTiming MeasureRange(platform::SdlPlatform& window, int frames) {
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(frames));
    window.FinishGpu();
    auto last = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        window.PollEvents();
        // The gun held, a missile and a bomb now and then: tracers, flashes, trails, blasts.
        Input::SetButton("Fire", true);
        Input::SetButton("Missile", i % 90 < 20);
        Input::SetButton("Bomb", i % 150 < 10);
        Loop::Frame(1.0 / 60.0);
        window.Render();
        window.EndFrame();
        auto now = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    window.FinishGpu();
    double total = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - last).count();
    for (double v : ms) total += v;
    std::sort(ms.begin(), ms.end());
    return {total / frames, ms[ms.size() * 95 / 100]};
}

void BM_RangeFrame1280x720(benchmark::State& state) {
    platform::SdlPlatform window(bench::OffscreenWindowOptions());
    std::string error;
    if (!window.Open(&error)) {
        state.SkipWithError(("no offscreen GL: " + error).c_str());
        return;
    }
    Screen::qualityLevel = 2;
    // The range reads a stored profile when there is one, and it is enciphered.
    if (!Cipher::HasPassword()) Overrides::Set(Cipher::kPasswordSetting, "range-bench");
    // The behind view, without storing a choice.
    Player::PlayerPrefCamera = static_cast<int>(CameraView::ThirdPerson);
    for (auto _ : state) {
        World::Clear();
        GameObject* cam = GameObject::Create("Camera");
        cam->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
        MeasureRange(window, 30);
        const RangeTiming empty = MeasureRange(window, 120);
        World::Clear();

        flow::BuildRangeScene();
        MeasureRange(window, 60); // uploads, particles filling in
        const RangeTiming t = MeasureRange(window, 600);
        const int drawCalls = RenderStats::drawCalls, particles = RenderStats::particles;
        window.SetSkippedPasses(platform::gl::Renderer::kEffects);
        const RangeTiming noEffects = MeasureRange(window, 240);
        window.SetSkippedPasses(0);
        World::Clear();

        state.SetIterationTime(t.mean / 1000.0);
        state.counters["mean_ms"] = t.mean;
        state.counters["p95_ms"] = t.p95;
        state.counters["fps"] = 1000.0 / t.mean;
        state.counters["empty_frame_mean_ms"] = empty.mean;
        state.counters["empty_frame_p95_ms"] = empty.p95;
        state.counters["no_effects_mean_ms"] = noEffects.mean;
        state.counters["no_effects_p95_ms"] = noEffects.p95;
        state.counters["p95_over_empty"] = t.p95 / empty.p95;
        state.counters["draw_calls"] = drawCalls;
        state.counters["particles"] = particles;
    }
}

} // namespace

BENCHMARK(BM_RangeFrame1280x720)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
