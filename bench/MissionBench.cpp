// The full mission step, headless: endless wave 10 with every one of the 20 AI
// slots filled (the mission's own AI aircraft and ground units, flying, aiming and
// firing), about 30 missiles and 200 gun bullets in flight, the player's fighter
// and the mission's checks. The reference is the same number of bare transform
// updates, timed in the same run.
#include "combat/AIAirForce.h"
#include "combat/AIBuilder.h"
#include "combat/AbstractMissile.h"
#include "combat/Battlefield.h"
#include "combat/PlayerBuilder.h"
#include "combat/TurretBullet.h"
#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "core/GameMode.h"
#include "engine/GameObject.h"
#include "engine/Loop.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/RunOptions.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "flow/LevelManager.h"
#include "flow/MissionManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using engine::Vector3;

// Both the level Feeder refills to and the share of projectiles in the reference's object count.
constexpr int kMissiles = 30;
constexpr int kBullets = 200;

/// Keeps the projectile counts up: each AI unit keeps its share of bullets and missiles flying at an enemy.
struct Feeder : engine::Component {
    // Must be set before the first fixed step, because Units reads it unchecked.
    MissionManager* mm = nullptr;
    // Handles rather than pointers, since a projectile may be destroyed between steps; such a
    // handle tests false.
    std::vector<engine::Handle<AbstractMissile>> missiles;
    std::vector<engine::Handle<TurretBullet>> bullets;
    // Round-robin position shared by bullets and missiles, so shots are spread over the units
    // across steps.
    int next = 0;

    // Collected anew each step, aircraft first, so that dead or vanished units neither fire nor
    // serve as targets.
    std::vector<AIForce*> Units() const {
        std::vector<AIForce*> out;
        for (const auto& h : mm->AIAirForces)
            if (h && !h->IsDead) out.push_back(h.Get());
        for (const auto& h : mm->AIGroundForces)
            if (h && !h->IsDead) out.push_back(h.Get());
        return out;
    }
    void FixedUpdate() override {
        const std::vector<AIForce*> units = Units();
        // Without units there is no shooter, and the modulo below would divide by zero.
        if (units.empty()) return;
        // Finished projectiles are dropped before the refill, so the sizes count only those in
        // flight. The handle is tested first, which guards the call behind it.
        std::erase_if(bullets, [](const engine::Handle<TurretBullet>& b) { return !b || b->HasHit(); });
        std::erase_if(missiles, [](const engine::Handle<AbstractMissile>& m) { return !m || m->Spent(); });
        while (static_cast<int>(bullets.size()) < kBullets) {
            // The unit at next fires and the one after it is the target. With 20 units, next = 19
            // makes unit 19 fire at unit 0.
            AIForce* u = units[static_cast<size_t>(next++ % units.size())];
            Instrument* enemy = units[static_cast<size_t>(next % units.size())];
            bullets.emplace_back(u->SampleBullet->Fire(u->MyPilot, u, 1, 1, u->Speed,
                                                       u->transform()->position() + u->transform()->forward() * 3,
                                                       u->transform()->rotation(), enemy, false));
        }
        while (static_cast<int>(missiles.size()) < kMissiles) {
            AIForce* u = units[static_cast<size_t>(next++ % units.size())];
            Instrument* enemy = units[static_cast<size_t>(next % units.size())];
            engine::GameObject* copy = engine::Instantiate(u->PrimMissile->gameObject());
            // The copy is put at the unit's position and heading before it is fired.
            copy->transform()->SetPositionAndRotation(u->transform()->position(), u->transform()->rotation());
            auto* m = copy->GetComponent<AbstractMissile>();
            m->FireMissile(u->MyPilot, u, 1, u->Speed, 100, enemy, u->transform(), 11);
            missiles.emplace_back(m);
        }
    }
};

// Adds no behaviour; it gives each reference object a component through which its transform is
// reached.
struct Mover : engine::Component {};

// Owns the profile that MissionManager::Profile hands out as a raw pointer, so it has to outlive
// the mission using it.
std::unique_ptr<GameClient> s_profile;

// Runs before a mission is built and after it is measured, because this state is global and would
// carry over into the next run.
void ResetAll() {
    engine::World::Clear();
    engine::Routines::StopEverything();
    engine::Loop::Reset();
    engine::Time::Reset();
    Battlefield::Reset();
    MissionManager::Profile = nullptr;
    GameModeState::Current = GameMODE::Hangar;
}

/// Endless wave 10 with all 20 slots held; steps until the projectiles are at their steady numbers.
MissionManager* BuildMission() {
    ResetAll();
    // A headless run: effects keep their timing without particles, as in the game's own headless runs.
    engine::RunOptions::headless = true;
    // A fixed seed gives every build the same random sequence to start from.
    engine::Random::Seed(7);
    // The table stays loaded between builds, so only the first one pays for parsing.
    if (CommonDB::Fighters.empty())
        if (auto text = CommonDB::BuiltInText()) CommonDB::LoadInfo(*text);
    s_profile = std::make_unique<GameClient>(false);
    s_profile->ammo_data.resize(GameClient::kAmmoCount);
    s_profile->wave = 9;
    MissionManager::Profile = [] { return s_profile.get(); };
    // Hills from a formula, between -5 and 5 in height, repeating about every 628 units along each
    // axis.
    Battlefield::TerrainY = [](float x, float z) { return 5.0f * std::sin(x * 0.01f) * std::cos(z * 0.01f); };
    // Forces the strike answer for this mission; the benchmark puts the game mode test back when
    // it ends.
    flow::LevelManager::IsStrike = [] { return true; };
    MissionManager::Context = {};
    MissionManager::Context.OperationUID = 1;
    MissionManager::Context.MissionNo = 3;

    MissionManager* mm = nullptr;
    {
        // The batch ends with this block, so templates, player and Feeder are all wired up before
        // InitMission runs.
        engine::World::Batch batch;
        auto* level = engine::GameObject::Create("Level")->AddComponent<flow::LevelManager>();
        level->MinAltitude = 80;
        level->MaxAltitude = 160;
        BuildSpecialEffects();
        mm = engine::GameObject::Create("MissionManager")->AddComponent<MissionManager>();
        mm->AutoReadyDelay = 0;
        mm->FirstWaveDelay = 0.5f;
        PlayerBuildOptions po;
        po.fighterCount = 2;
        mm->ThePlayer = BuildPlayer(nullptr, po);
        const AIWeaponTemplates weapons = BuildAIWeaponTemplates();
        mm->SampleAIAirForce = BuildAIAirForceTemplate(weapons);
        mm->SampleAIGroundForce = BuildAIGroundForceTemplate(weapons);
        engine::GameObject::Create("Feeder")->AddComponent<Feeder>()->mm = mm;
    }
    mm->InitMission();
    // 60 steps of 0.02 make 1.2 seconds, well past the first wave delay of 0.5.
    for (int i = 0; i < 60; ++i) engine::Loop::Frame(0.02); // the fight starts, wave 10 comes
    mm->ThePlayer->Hitpoint = 1e12f;
    // The rest of the slots: enemies and a few allies around the player, none of them dying.
    for (int i = 0; MissionManager::EnemySpawned + MissionManager::AllySpawned < 20 && i < 40; ++i) {
        // Even numbers fly and odd ones stand on the ground; every fifth joins team 0. They line
        // up 25 apart in x, so i = 0 is at -300 and i = 12 at 0.
        const bool air = i % 2 == 0;
        const int team = i % 5 == 0 ? 0 : 1;
        const Vector3 at(static_cast<float>(i * 25 - 300), air ? 120.0f : 0.0f, 150.0f);
        if (air)
            mm->SpawnAIAirForce(MakePilot("a", "AIA" + std::to_string(i), team, PILOT::AI), at,
                                InstrumentProps(i % 8, 1e12f, 1, 0, 11, 10, 20, true, false, true, true, 5, 30, 30, 30,
                                                40, 60, 150, 100));
        else
            mm->SpawnAIGroundForce(MakePilot("g", "AIG" + std::to_string(i), team, PILOT::AI), at,
                                   InstrumentProps(0, 1e12f, 1, 0, 11, 0, 20, true, false, true, false, 20, 60, 120, 0,
                                                   90, 90, 300, 200));
    }
    // Units spawned by the mission itself get the same huge hitpoints, so the load does not shrink
    // while it is measured.
    for (const auto& h : mm->AIAirForces)
        if (h) h->Hitpoint = 1e12f;
    for (const auto& h : mm->AIGroundForces)
        if (h) h->Hitpoint = 1e12f;
    // Another 2.4 seconds, during which Feeder brings the projectiles up to their numbers.
    for (int i = 0; i < 120; ++i) engine::Loop::Frame(0.02);
    return mm;
}

// Holds plain pointers, so Step may run only until the world is cleared.
struct Reference {
    std::vector<engine::Transform*> transforms;
    explicit Reference(int n) {
        for (int i = 0; i < n; ++i) transforms.push_back(engine::GameObject::Create("ref")->AddComponent<Mover>()->transform());
    }
    void Step() {
        // One step at speed 100 for 0.02 seconds, which is 2 units along the object's own forward
        // axis.
        for (engine::Transform* t : transforms) t->SetPosition(t->position() + t->forward() * (0.02f * 100.0f));
    }
};

// The library times the first loop. The ratio needs both times inside this function, so mission
// and reference are then timed again by hand.
void BM_MissionFixedStep(benchmark::State& state) {
    MissionManager* mm = BuildMission();
    for (auto _ : state) {
        engine::Loop::Frame(0.02);
        benchmark::ClobberMemory();
    }
    size_t bullets = 0, missiles = 0;
    engine::World::ForEach([&](engine::GameObject* go) {
        if (go->activeInHierarchy() && go->GetComponent<TurretBullet>()) ++bullets;
        if (go->activeInHierarchy() && go->GetComponent<AbstractMissile>()) ++missiles;
    });
    int units = 0;
    // Each living unit adds 1, as the condition converts to 0 or 1.
    for (const auto& h : mm->AIAirForces) units += h && !h->IsDead;
    for (const auto& h : mm->AIGroundForces) units += h && !h->IsDead;
    const int wave = MissionManager::WaveNo.Val();

    using Clock = std::chrono::steady_clock;
    constexpr int kSteps = 3000;
    const auto f0 = Clock::now();
    for (int i = 0; i < kSteps; ++i) engine::Loop::Frame(0.02);
    const double stepNs = std::chrono::duration<double, std::nano>(Clock::now() - f0).count() / kSteps;

    // One object per unit and projectile plus one for the player: 20 units give 251. Created only
    // after the mission steps are timed, so these objects do not slow them.
    Reference ref(units + kMissiles + kBullets + 1);
    const auto r0 = Clock::now();
    for (int i = 0; i < 20000; ++i) {
        ref.Step();
        benchmark::ClobberMemory();
    }
    const double refNs = std::chrono::duration<double, std::nano>(Clock::now() - r0).count() / 20000;

    state.counters["wave"] = wave;
    state.counters["components"] = static_cast<double>(engine::World::ComponentCount());
    state.counters["ai_units"] = units;
    state.counters["bullets"] = static_cast<double>(bullets);
    state.counters["missiles"] = static_cast<double>(missiles);
    state.counters["step_us"] = stepNs / 1000.0;
    state.counters["reference_us"] = refNs / 1000.0;
    state.counters["ratio_to_reference"] = stepNs / refNs;
    // A step covers 0.02 seconds, or 20e6 ns, of game time; a step taking 100,000 ns gives a
    // factor of 200.
    state.counters["real_time_factor"] = 20e6 / stepNs;
    ResetAll();
    // Other benchmarks share this process, so the global switches are put back.
    engine::RunOptions::headless = false;
    flow::LevelManager::IsStrike = [] { return GameModeState::Current == GameMODE::Strike; };
}
// With no fixed iteration count the library may call the function several times, and each call
// builds the mission anew.
BENCHMARK(BM_MissionFixedStep)->Unit(benchmark::kMicrosecond);

} // namespace
