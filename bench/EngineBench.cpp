// Cost of the loop's component calls and of resuming routines.
#include "engine/GameObject.h"
#include "engine/Loop.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

namespace {
using namespace engine;

struct Mover : Component {
    Vector3 velocity{0, 0, 1};
    void FixedUpdate() override { transform()->SetLocalPosition(transform()->localPosition() + velocity * 0.02f); }
};

struct Empty : Component {};

void Reset() {
    World::Clear();
    Routines::StopEverything();
    Loop::Reset();
    Time::Reset();
}

// One fixed step over N components that move their transform: reported per component.
void BM_FixedStepPerComponent(benchmark::State& state) {
    Reset();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) GameObject::Create("m")->AddComponent<Mover>();
    Loop::Frame(0.02); // start them
    for (auto _ : state) Loop::Frame(0.02);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Reset();
}
BENCHMARK(BM_FixedStepPerComponent)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same loop over components with empty hooks: the engine's own overhead.
void BM_FixedStepEmptyHooks(benchmark::State& state) {
    Reset();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) GameObject::Create("e")->AddComponent<Empty>();
    Loop::Frame(0.02);
    for (auto _ : state) Loop::Frame(0.02);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Reset();
}
BENCHMARK(BM_FixedStepEmptyHooks)->Arg(10000)->Unit(benchmark::kMicrosecond);

Routine Ticker(long long& count) {
    while (true) {
        co_await NextFrame();
        ++count;
    }
}

// Resuming N routines that wait a frame each: reported per resume.
void BM_RoutineResume(benchmark::State& state) {
    Reset();
    const int n = static_cast<int>(state.range(0));
    GameObject* owner = GameObject::Create("owner");
    auto* c = owner->AddComponent<Empty>();
    long long count = 0;
    for (int i = 0; i < n; ++i) c->StartCoroutine(Ticker(count));
    for (auto _ : state) {
        ++Time::frameCount;
        Routines::ResumeFrame();
    }
    state.SetItemsProcessed(count);
    Reset();
}
BENCHMARK(BM_RoutineResume)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Scaling of the world's bookkeeping: each figure is read as the ratio of the
// N = 10000 run to the N = 1000 run of the same benchmark (10 is linear).

// A scene of N objects, each with a component and a routine, built and then
// unloaded the way a scene load does it.
void BM_SceneBuildAndUnload(benchmark::State& state) {
    Reset();
    const int n = static_cast<int>(state.range(0));
    long long count = 0;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            GameObject::Create("o")->AddComponent<Empty>()->StartCoroutine(Ticker(count));
        World::DestroyScene(-2);
    }
    state.SetItemsProcessed(state.iterations() * n);
    Reset();
}
BENCHMARK(BM_SceneBuildAndUnload)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// N objects destroyed one by one, in a different order from their creation
// (every second one, then the rest), at the end of a frame.
void BM_DestroyObjectsOneByOne(benchmark::State& state) {
    Reset();
    const int n = static_cast<int>(state.range(0));
    std::vector<GameObject*> objects(static_cast<size_t>(n));
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& o : objects) o = GameObject::Create("o");
        for (auto& o : objects) o->AddComponent<Empty>();
        state.ResumeTiming();
        for (size_t i = 0; i < objects.size(); i += 2) Object::Destroy(objects[i]);
        for (size_t i = 1; i < objects.size(); i += 2) Object::Destroy(objects[i]);
        World::RunDestroys();
    }
    state.SetItemsProcessed(state.iterations() * n);
    Reset();
}
BENCHMARK(BM_DestroyObjectsOneByOne)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// N owners with a routine each (one nested in another), stopped owner by owner.
Routine Nested(long long& count) {
    co_await Ticker(count);
}
void BM_StopRoutinesOfManyOwners(benchmark::State& state) {
    Reset();
    const int n = static_cast<int>(state.range(0));
    std::vector<Empty*> owners;
    for (int i = 0; i < n; ++i) owners.push_back(GameObject::Create("o")->AddComponent<Empty>());
    long long count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (Empty* c : owners) c->StartCoroutine(Nested(count));
        state.ResumeTiming();
        for (Empty* c : owners) c->StopAllCoroutines();
    }
    state.SetItemsProcessed(state.iterations() * n);
    Reset();
}
BENCHMARK(BM_StopRoutinesOfManyOwners)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Reference for both: the same per-item work as plain virtual calls over a
// vector, with two implementations so the compiler cannot devirtualise.
struct Tick {
    virtual ~Tick() = default;
    virtual void Run(long long& n) = 0;
};
struct TickA : Tick {
    void Run(long long& n) override { ++n; }
};
struct TickB : Tick {
    void Run(long long& n) override { n += 2; }
};
void BM_VirtualCallReference(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<Tick>> ticks;
    for (int i = 0; i < n; ++i) {
        if (i % 2) ticks.push_back(std::make_unique<TickA>());
        else ticks.push_back(std::make_unique<TickB>());
    }
    long long count = 0;
    for (auto _ : state) {
        for (auto& t : ticks) {
            Tick* p = t.get();
            benchmark::DoNotOptimize(p);
            p->Run(count);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_VirtualCallReference)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
