// One fixed step of a running fight, headless: 20 armed units flying and firing,
// about 30 missiles and 200 gun bullets in flight. The reference is the same
// number of bare transform updates, timed in the same run.
#include "combat/AbstractMissile.h"
#include "combat/Battlefield.h"
#include "combat/Instrument.h"
#include "combat/SpecialEffects.h"
#include "combat/TurretBullet.h"
#include "core/CommonDB.h"
#include "core/GameMode.h"
#include "engine/GameObject.h"
#include "engine/Loop.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

using engine::Vector3;

constexpr int kUnits = 20;
constexpr int kMissiles = 30;
constexpr int kBullets = 200;

/// A stand-in for the AI and the player's weapons: circles the range, fires its
/// gun every few steps and keeps its share of missiles in the air.
struct ArmedUnit : engine::Component {
    Instrument* self = nullptr;
    TurretBullet* gun = nullptr;
    AbstractMissile* missile = nullptr;
    engine::Handle<Instrument> enemy;
    float angle = 0;
    float radius = 200;
    int step = 0;
    int missilesWanted = 0;
    std::vector<engine::Handle<AbstractMissile>> inFlight;
    std::vector<engine::Handle<TurretBullet>> bullets;

    void FixedUpdate() override {
        angle += 0.02f * 0.15f;
        const bool air = self->Kind == FORCE_KIND::Air;
        if (air) {
            transform()->SetPosition({radius * std::cos(angle), 60, radius * std::sin(angle)});
            transform()->SetEulerAngles({0, -angle * 57.29578f, 0});
        }
        // Each gun keeps its ten bullets flying: half of them test every enemy, half only their goal.
        ++step;
        std::erase_if(bullets, [](const engine::Handle<TurretBullet>& b) { return !b || b->HasHit(); });
        while (static_cast<int>(bullets.size()) < kBullets / kUnits) {
            const bool playerLike = bullets.size() % 2 == 0;
            bullets.emplace_back(gun->Fire(self->MyPilot, self, 0, 1, self->Speed,
                                           transform()->position() + transform()->forward() * 3,
                                           transform()->rotation(), enemy.Get(), playerLike));
        }
        std::erase_if(inFlight, [](const engine::Handle<AbstractMissile>& m) { return !m || m->Spent(); });
        while (static_cast<int>(inFlight.size()) < missilesWanted) {
            engine::GameObject* copy = engine::Instantiate(missile->gameObject());
            copy->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
            auto* m = copy->GetComponent<AbstractMissile>();
            m->FireMissile(self->MyPilot, self, 1, self->Speed, 100, enemy.Get(), transform(), 1);
            inFlight.emplace_back(m);
        }
    }
};

struct Mover : engine::Component {};

void ResetAll() {
    engine::World::Clear();
    engine::Routines::StopEverything();
    engine::Loop::Reset();
    engine::Time::Reset();
    Battlefield::Reset();
    GameModeState::Current = GameMODE::Hangar;
}

/// Builds the fight and runs it until the bullets and missiles are at their steady numbers.
void BuildFight() {
    ResetAll();
    engine::Random::Seed(7);
    CommonDB::Ammos.assign(3, {});
    CommonDB::Ammos[0].Damage = 1.0f;
    CommonDB::Ammos[1].Damage = 5.0f;
    GameModeState::Current = GameMODE::Strike;
    Battlefield::TerrainY = [](float x, float z) { return 5.0f * std::sin(x * 0.01f) * std::cos(z * 0.01f); };

    engine::GameObject::Create("SpecialEffects")->AddComponent<SpecialEffects>();

    auto* gunTemplate = engine::GameObject::CreateTemplate("Bullet")->AddComponent<TurretBullet>();
    gunTemplate->Speed = 150;
    gunTemplate->HitRadius = 3;
    auto* missileTemplate = engine::GameObject::CreateTemplate("Missile")->AddComponent<AbstractMissile>();
    missileTemplate->Gravity = 0;
    missileTemplate->OnlineDuration = 0.3f;
    missileTemplate->Lifetime = 4;
    missileTemplate->TriggerRadius = 4;

    std::vector<ArmedUnit*> armed;
    for (int i = 0; i < kUnits; ++i) {
        const bool air = i < 14;
        auto* go = engine::GameObject::Create(air ? "Aircraft" : "GroundUnit");
        go->transform()->SetPosition({static_cast<float>(i * 40 - 400), air ? 60.0f : 0.0f, 300});
        auto* unit = go->AddComponent<Instrument>();
        const int team = 1 + i % 2;
        unit->ResetFromDataBase(air ? FORCE_KIND::Air : FORCE_KIND::Ground,
                                MakePilot("u", "u" + std::to_string(i), team, PILOT::AI),
                                InstrumentProps::ForPlayer(0, 1e9f, 0, 2, 1));
        unit->Speed = air ? 30.0f : 0.0f;
        (air ? Battlefield::AIAirForces : Battlefield::AIGroundForces).push_back(unit);
        auto* a = go->AddComponent<ArmedUnit>();
        a->self = unit;
        a->gun = gunTemplate;
        a->missile = missileTemplate;
        a->angle = static_cast<float>(i) * 0.314f;
        a->radius = 150.0f + static_cast<float>(i) * 10.0f;
        a->step = i; // the guns fire on different steps
        a->missilesWanted = kMissiles / kUnits + (i < kMissiles % kUnits ? 1 : 0);
        armed.push_back(a);
    }
    for (int i = 0; i < kUnits; ++i) armed[static_cast<size_t>(i)]->enemy = armed[static_cast<size_t>((i + 1) % kUnits)]->self;
    for (int i = 0; i < 120; ++i) engine::Loop::Frame(0.02);
}

/// The same number of objects as units and projectiles, each moved once: the reference.
struct Reference {
    std::vector<engine::Transform*> transforms;
    Reference() {
        for (int i = 0; i < kUnits + kMissiles + kBullets; ++i)
            transforms.push_back(engine::GameObject::Create("ref")->AddComponent<Mover>()->transform());
    }
    void Step() {
        for (engine::Transform* t : transforms) t->SetPosition(t->position() + t->forward() * (0.02f * 100.0f));
    }
};

void BM_CombatFixedStep(benchmark::State& state) {
    BuildFight();
    size_t bullets = 0, missiles = 0;
    for (auto _ : state) {
        engine::Loop::Frame(0.02);
        benchmark::ClobberMemory();
    }
    engine::World::ForEach([&](engine::GameObject* go) {
        if (go->GetComponent<TurretBullet>()) ++bullets;
        if (go->GetComponent<AbstractMissile>()) ++missiles;
    });

    // The reference, timed in the same run on the same machine state.
    Reference ref;
    using Clock = std::chrono::steady_clock;
    constexpr int kRefSteps = 20000;
    const auto r0 = Clock::now();
    for (int i = 0; i < kRefSteps; ++i) {
        ref.Step();
        benchmark::ClobberMemory();
    }
    const double refNs = std::chrono::duration<double, std::nano>(Clock::now() - r0).count() / kRefSteps;
    // The fight itself timed the same way, so the ratio compares like with like.
    for (auto* t : ref.transforms) engine::Object::Destroy(t->gameObject());
    engine::Loop::Frame(0.02);
    constexpr int kFightSteps = 5000;
    const auto f0 = Clock::now();
    for (int i = 0; i < kFightSteps; ++i) engine::Loop::Frame(0.02);
    const double fightNs = std::chrono::duration<double, std::nano>(Clock::now() - f0).count() / kFightSteps;

    state.counters["bullets"] = static_cast<double>(bullets);
    state.counters["missiles"] = static_cast<double>(missiles);
    state.counters["step_us"] = fightNs / 1000.0;
    state.counters["reference_us"] = refNs / 1000.0;
    state.counters["ratio_to_reference"] = fightNs / refNs;
    state.counters["real_time_factor"] = 20e6 / fightNs;
    ResetAll();
}
BENCHMARK(BM_CombatFixedStep)->Unit(benchmark::kMicrosecond);

// The reference alone: bare transform updates of as many objects.
void BM_CombatReferenceTransforms(benchmark::State& state) {
    ResetAll();
    Reference ref;
    for (auto _ : state) {
        ref.Step();
        benchmark::ClobberMemory();
    }
    ResetAll();
}
BENCHMARK(BM_CombatReferenceTransforms)->Unit(benchmark::kMicrosecond);

} // namespace
