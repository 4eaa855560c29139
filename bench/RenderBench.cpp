// Frame time of a busy mission drawn offscreen at 1280 x 720: level 2 with 20
// units, 30 missiles with smoke trails, 200 gun bullets and explosions, on
// Mesa's software rasteriser with two threads (LP_NUM_THREADS=2). The reference
// is a frame of the same window with nothing in it, measured in the same run.
#include "flow/Levels.h"
#include "platform/gl/GlRenderer.h"
#include "bench/OffscreenWindow.h"
#include "platform/sdl/SdlPlatform.h"
#include "content/models/Effects.h"
#include "content/models/Fighters.h"
#include "content/models/TerrainGen.h"
#include "content/models/Units.h"

#include "engine/GameObject.h"
#include "engine/Loop.h"
#include "engine/Routine.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderStats.h"
#include "engine/render/TrailRenderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace engine;

namespace {

/// Moves an object round a circle (aircraft, missiles) or along a line that wraps (bullets).
class Mover : public Component {
public:
    Vector3 centre;
    float radius = 100.0f, speed = 60.0f, phase = 0.0f, climb = 0.0f;
    bool straight = false;
    Vector3 dir;
    void Update() override {
        const float t = static_cast<float>(Time::time);
        if (straight) {
            float s = std::fmod(t * speed + phase, 400.0f);
            transform()->SetPosition(centre + dir * s);
            transform()->SetForward(dir);
            return;
        }
        float a = phase + t * speed / radius;
        Vector3 p = centre + Vector3(std::sin(a) * radius, std::sin(a * 2.0f) * climb, std::cos(a) * radius);
        Vector3 f(std::cos(a), 0.0f, -std::sin(a));
        transform()->SetPositionAndRotation(p, Quaternion::LookRotation(f) * Quaternion::Euler(0, 0, 30));
    }
};

/// Sets off an explosion somewhere in view every half second.
class Fireworks : public Component {
public:
    float timer = 0.0f;
    int n = 0;
    Vector3 around;
    void Update() override {
        timer -= Time::deltaTime;
        if (timer > 0.0f) return;
        timer = 0.5f;
        ++n;
        auto kind = (n % 3 == 0) ? content::EffectKind::ExplosionBig : content::EffectKind::ExplosionSmall;
        GameObject* fx = content::BuildEffect(kind);
        fx->transform()->SetPosition(around + Vector3(std::sin(n * 1.7f) * 80.0f, 10.0f + (n % 5) * 8.0f, std::cos(n * 2.3f) * 60.0f));
        Object::Destroy(fx, 4.0f);
    }
};

struct Timing {
    double median = 0, p95 = 0, mean = 0;
    double simMs = 0, submitMs = 0; ///< means: game step, and the renderer's work on this thread
};

/// Frame times over `frames` frames. As the game runs, the GPU draws one frame while the
/// next is prepared; with `serial` every frame also waits for the GPU to finish it.
Timing Measure(platform::SdlPlatform& window, int frames, bool serial) {
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(frames));
    window.FinishGpu();
    auto last = std::chrono::steady_clock::now();
    double sim = 0, submit = 0;
    for (int i = 0; i < frames; ++i) {
        window.PollEvents();
        auto a = std::chrono::steady_clock::now();
        Loop::Frame(1.0 / 60.0);
        auto b = std::chrono::steady_clock::now();
        window.Render();
        sim += std::chrono::duration<double, std::milli>(b - a).count();
        submit += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - b).count();
        if (serial) window.FinishGpu();
        window.EndFrame();
        auto now = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    window.FinishGpu();
    // The last wait belongs to the frames measured: the mean includes it.
    double total = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - last).count();
    for (double v : ms) total += v;
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 95 / 100], total / frames, sim / frames, submit / frames};
}

void BuildMission(Camera*& camera) {
    flow::LevelOptions o;
    o.preview = false;
    flow::LevelScene level = flow::BuildLevel(2, o);
    camera = level.camera;
    World::Batch batch;
    const Vector3 c(0, content::TerrainHeightAt(2, 0, 0) + 90.0f, 0);
    // 14 aircraft circling the centre, each with wing-tip trails.
    for (int i = 0; i < 14; ++i) {
        content::FighterRig rig = content::BuildFighter(i % content::FighterModelCount());
        auto* m = rig.root->AddComponent<Mover>();
        m->centre = c + Vector3(0, (i % 4) * 12.0f, 40.0f);
        m->radius = 90.0f + 25.0f * (i % 5);
        m->phase = i * 0.45f;
        m->climb = 10.0f;
        if (i % 3 == 0) rig.engineSpeed->SetActive(true);
        if (i % 4 == 1) rig.smoke->SetActive(true);
    }
    // 6 ground units on the ground in front of the camera.
    for (int i = 0; i < 6; ++i) {
        content::GroundUnitRig rig = content::BuildGroundUnit(i % 3);
        float x = -120.0f + i * 45.0f, z = 60.0f + (i % 2) * 50.0f;
        rig.root->transform()->SetPosition(Vector3(x, content::TerrainHeightAt(2, x, z), z));
        if (i % 2 == 0) rig.effMoreLife->SetActive(true);
    }
    // 30 missiles with smoke trails.
    for (int i = 0; i < 30; ++i) {
        GameObject* mis = content::BuildAmmoModel(10 + i % 5, false);
        GameObject* smoke = content::BuildEffect(content::EffectKind::MissileSmoke, mis);
        smoke->transform()->SetLocalPosition(Vector3(0, 0, -1.0f));
        GameObject* flame = content::BuildEffect(content::EffectKind::MissileFlame, mis);
        flame->transform()->SetLocalPosition(Vector3(0, 0, -1.0f));
        auto* tr = mis->AddComponent<TrailRenderer>();
        tr->time = 1.5f;
        tr->startWidth = 0.5f;
        tr->endWidth = 2.0f;
        tr->startColor = Color(0.9f, 0.9f, 0.9f, 0.5f);
        tr->endColor = Color(1, 1, 1, 0);
        tr->minVertexDistance = 3.0f;
        auto* m = mis->AddComponent<Mover>();
        m->centre = c + Vector3(0, 20.0f + (i % 3) * 10.0f, 50.0f);
        m->radius = 60.0f + 7.0f * i;
        m->speed = 140.0f;
        m->phase = i * 0.9f;
        m->climb = 25.0f;
    }
    // 200 gun bullets streaming across the view.
    for (int i = 0; i < 200; ++i) {
        GameObject* b = content::BuildTracer();
        auto* m = b->AddComponent<Mover>();
        m->straight = true;
        m->speed = 300.0f;
        m->phase = i * 13.0f;
        m->dir = Vector3(std::sin(i * 0.31f), 0.05f * std::cos(i * 0.7f), 1.0f).normalized();
        m->centre = c + Vector3(-60.0f + (i % 20) * 6.0f, (i % 7) * 4.0f, -120.0f);
    }
    GameObject* fw = GameObject::Create("Fireworks");
    fw->AddComponent<Fireworks>()->around = c + Vector3(0, 0, 120.0f);
    camera->transform()->SetPosition(c + Vector3(0, 35.0f, -260.0f));
    camera->transform()->LookAt(c + Vector3(0, 0, 60.0f));
}

void BM_MissionFrame1280x720(benchmark::State& state) {
    platform::SdlPlatform window(bench::OffscreenWindowOptions());
    std::string error;
    if (!window.Open(&error)) {
        state.SkipWithError(("no offscreen GL: " + error).c_str());
        return;
    }
    Screen::qualityLevel = 2;
    for (auto _ : state) {
        // Reference: the same window drawing a frame with only a camera.
        World::Clear();
        GameObject* cam = GameObject::Create("Camera");
        cam->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
        Measure(window, 30, false);
        Timing empty = Measure(window, 120, false);
        World::Clear();

        Camera* camera = nullptr;
        BuildMission(camera);
        Measure(window, 60, false); // warm up: uploads, particles filling in
        Timing t = Measure(window, 600, false);
        Timing serial = Measure(window, 120, true);
        const int drawCalls = RenderStats::drawCalls, triangles = RenderStats::triangles, particles = RenderStats::particles;
        // What each part costs: the whole frame against the frame without that part.
        const struct {
            const char* name;
            int pass;
        } parts[] = {{"terrain_ms", platform::gl::Renderer::kTerrain},
                     {"sky_ms", platform::gl::Renderer::kSky},
                     {"effects_ms", platform::gl::Renderer::kEffects},
                     {"meshes_ms", platform::gl::Renderer::kMeshes}};
        for (const auto& part : parts) {
            window.SetSkippedPasses(part.pass);
            Timing without = Measure(window, 120, true);
            state.counters[part.name] = serial.median - without.median;
        }
        window.SetSkippedPasses(0);
        // As the game runs the GPU works on one frame while the next is prepared, so single
        // frame intervals come out short and long in turn: the mean is the frame time, the
        // serial median (each frame waiting for its pixels) the latency.
        state.SetIterationTime(t.mean / 1000.0);
        state.counters["median_ms"] = t.median;
        state.counters["p95_ms"] = t.p95;
        state.counters["mean_ms"] = t.mean;
        state.counters["game_step_ms"] = t.simMs;
        state.counters["submit_ms"] = t.submitMs;
        state.counters["serial_median_ms"] = serial.median;
        state.counters["fps"] = 1000.0 / t.mean;
        state.counters["draw_calls"] = drawCalls;
        state.counters["triangles"] = triangles;
        state.counters["particles"] = particles;
        state.counters["renderer_cpu_ms"] = RenderStats::cpuMs;
        state.counters["empty_frame_mean_ms"] = empty.mean;
        state.counters["empty_frame_median_ms"] = empty.median;
        state.counters["x_empty_frame"] = t.mean / std::max(empty.mean, 1e-6);
        World::Clear();
        Routines::StopEverything();
    }
}

} // namespace

BENCHMARK(BM_MissionFrame1280x720)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
