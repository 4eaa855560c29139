// One frame of a headless run of level 2 with nothing in it but its preview flight
// (three fighters with their engine effects and vapour trails over the terrain), as
// `--headless --scene "Level 2"` steps it. References measured in the same run: the
// same scene with the work a window run does besides drawing (particles, trail
// points), and a frame of an empty scene (the loop's own cost). The counter
// "realtime" is game seconds per wall second (a frame is 1/60 s of game time).
#include "flow/Levels.h"

#include "engine/GameObject.h"
#include "engine/Loop.h"
#include "engine/Routine.h"
#include "engine/RunOptions.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/Camera.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

void ResetWorld() {
    World::Clear();
    Routines::StopEverything();
    Time::Reset();
    Loop::Reset();
}

template <typename Build> void RunFrames(benchmark::State& state, bool headless, Build build) {
    ResetWorld();
    RunOptions::headless = headless;
    build();
    // Past the first frames: starts run, the formation is placed, the trails fill.
    for (int i = 0; i < 120; ++i) Loop::Frame(kFrame);
    for (auto _ : state) Loop::Frame(kFrame);
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
    RunOptions::headless = false;
    ResetWorld();
}

void PreviewLevel() {
    flow::LevelOptions o;
    o.preview = true;
    flow::BuildLevel(2, o);
}

void BM_HeadlessLevelPreviewFrame(benchmark::State& state) { RunFrames(state, true, PreviewLevel); }
BENCHMARK(BM_HeadlessLevelPreviewFrame)->Unit(benchmark::kMicrosecond);

void BM_Reference_LevelPreviewFrameWithEffects(benchmark::State& state) { RunFrames(state, false, PreviewLevel); }
BENCHMARK(BM_Reference_LevelPreviewFrameWithEffects)->Unit(benchmark::kMicrosecond);

void BM_Reference_EmptySceneFrame(benchmark::State& state) {
    RunFrames(state, true, [] { GameObject::Create("Main Camera")->AddComponent<Camera>(); });
}
BENCHMARK(BM_Reference_EmptySceneFrame)->Unit(benchmark::kMicrosecond);

} // namespace
