// The range with an opposing force: enemy AI fighters, an allied wingman in
// formation, anti-aircraft units on land and, where the level has water, ships.
// Shot-down units burn out and are replaced by fresh copies of the templates, the
// way a mission spawns them.
#include "flow/RangeScene.h"

#include "combat/AIBuilder.h"
#include "combat/Battlefield.h"
#include "combat/SupportPosition.h"
#include "content/models/TerrainGen.h"
#include "content/models/Units.h"
#include "core/CommonDB.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Overrides.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace flow {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

/// One AI slot of the range: what it spawns and where.
struct AISlot {
    bool air;
    int uid;
    int team; // 1 enemy; the player's own team for the wingman
    Vector3 at; // x, height over the ground (air) or 0, z
    float heading;
};

// Enemies come from ahead of the spawn; the ground units sit along the line of flight.
constexpr AISlot kSlots[] = {
    {true, 2, 1, {-60, 90, -250}, 170},   {true, 5, 1, {80, 110, -200}, 190},  {true, 7, 1, {0, 130, -80}, 180},
    {true, 1, 0, {30, 70, -640}, 0},      {false, 0, 1, {-30, 0, -450}, 160},  {false, 1, 1, {45, 0, -380}, 200},
    {false, 2, 1, {-80, 0, -300}, 140},   {false, 0, 1, {70, 0, -230}, 220},
};

class RangeAIDirector : public engine::Component {
public:
    int Level = 2;
    float RespawnDelay = 12;
    engine::Handle<AIAirForce> SampleAIAirForce;
    engine::Handle<AIGroundForce> SampleAIGroundForce;
    engine::Handle<Player> ThePlayer;

    void Awake() override {
        m_token = Instrument::Died.Subscribe([this](const DeathReport& r) {
            // Every death of the range with its time, killer and weapon (trace "ai").
            if (engine::Trace::On("ai")) {
                const Instrument* killed = r.KilledIns.Get();
                char line[200];
                std::snprintf(line, sizeof line, "t=%.2f killed=%s by=%s weapon=%d at=(%.0f,%.0f,%.0f)", m_clock,
                              r.KilledPilot ? r.KilledPilot->id.c_str() : "-",
                              r.KillerPilot ? r.KillerPilot->id.c_str() : "-", r.missileIndex,
                              killed ? killed->transform()->position().x : 0.0f,
                              killed ? killed->transform()->position().y : 0.0f,
                              killed ? killed->transform()->position().z : 0.0f);
                engine::Trace::Print("ai", line);
            }
            for (Slot& s : m_slots)
                if (s.unit.Get() == r.KilledIns.Get() && s.due < 0) s.due = m_clock + RespawnDelay;
        });
    }
    void OnDestroy() override {
        Instrument::Died.Unsubscribe(m_token);
        AIForce::PlayerLockedEnemy = nullptr;
    }

    void AddSlot(const AISlot& slot) { m_slots.push_back({slot, nullptr, -1}); }

    void SpawnAll() {
        for (Slot& s : m_slots) Spawn(s);
    }

    void FixedUpdate() override {
        m_clock += engine::Time::fixedDeltaTime;
        for (Slot& s : m_slots)
            if (s.due >= 0 && m_clock >= s.due) Spawn(s);
    }

private:
    struct Slot {
        AISlot def;
        engine::Handle<Instrument> unit;
        float due;
    };

    void Spawn(Slot& s) {
        s.due = -1;
        // Land units need land: on the naval level the ships hold the sea instead.
        const bool ship = !s.def.air && s.def.uid >= 3;
        if (!s.def.air && !ship && content::HasWater(Level) &&
            content::TerrainHeightAt(Level, s.def.at.x, s.def.at.z) < content::WaterLevel(Level) + 0.5f)
            return;
        const int team = s.def.team == 0 && ThePlayer && ThePlayer->MyPilot ? ThePlayer->MyPilot->Team : s.def.team;
        const float ground = std::max(content::TerrainHeightAt(Level, s.def.at.x, s.def.at.z),
                                      content::HasWater(Level) ? content::WaterLevel(Level) : -1e9f);
        const std::string id = (s.def.air ? "AIA" : "AIG") + std::to_string(++m_spawns);
        InstrumentProps props;
        if (s.def.air) {
            const float health = s.def.uid < static_cast<int>(CommonDB::Fighters.size())
                                     ? CommonDB::Fighters[static_cast<size_t>(s.def.uid)].Health.Val()
                                     : 100.0f;
            // The endless waves' aircraft: gun and missile of grade 1, evasive.
            props = InstrumentProps(s.def.uid, health, 1, 0, 11, 10, 20, true, false, true, true, 5, 30, 30, 30, 40,
                                    60, 150, 100);
        } else {
            // Land units: the endless waves' ground record; ships: the naval record (all round, the
            // destroyer with missiles).
            const bool missiles = s.def.uid == 1 || s.def.uid == 4;
            const float cone = ship ? 180.0f : 90.0f;
            props = InstrumentProps(s.def.uid, ship ? 400.0f : 120.0f, 1, 0, missiles ? 11 : 0, 0, 20, true, false,
                                    missiles, false, 4, 60, 25, 0, cone, cone, ship ? 200.0f : 300.0f, 200);
        }
        const Vector3 at(s.def.at.x, ground + s.def.at.y, s.def.at.z);
        const Quaternion rot = Quaternion::Euler(0, s.def.heading, 0);
        auto pilot = MakePilot(s.def.air ? "Bandit" : "Flak", id, team, PILOT::AI);
        if (s.def.air) {
            auto* copy = engine::Instantiate(SampleAIAirForce.Get());
            copy->transform()->SetPositionAndRotation(at, rot);
            copy->gameObject()->name = "AI " + id;
            copy->ResetFromDataBase(pilot, props);
            Store(Battlefield::AIAirForces, s, copy);
        } else {
            auto* copy = engine::Instantiate(SampleAIGroundForce.Get());
            copy->transform()->SetPositionAndRotation(at, rot);
            copy->gameObject()->name = "AI " + id;
            copy->ResetFromDataBase(pilot, props);
            Store(Battlefield::AIGroundForces, s, copy);
        }
    }

    static void Store(std::vector<engine::Handle<Instrument>>& list, Slot& s, Instrument* unit) {
        // The dead unit's entry is reused, as the mission's slots are.
        auto it = std::find_if(list.begin(), list.end(), [&](const engine::Handle<Instrument>& h) {
            return !h || h.Get() == s.unit.Get() || h->IsDead;
        });
        if (it != list.end())
            *it = unit;
        else
            list.emplace_back(unit);
        s.unit = unit;
    }

    std::vector<Slot> m_slots;
    float m_clock = 0;
    int m_spawns = 0;
    int m_token = 0;
};

/// Ship spots: points ahead of the spawn where the water is deep enough.
std::vector<Vector3> ShipSpots(int level) {
    std::vector<Vector3> out;
    if (!content::HasWater(level)) return out;
    const float water = content::WaterLevel(level);
    for (float z = -470; z <= 200 && out.size() < 2; z += 30)
        for (float x : {-90.0f, 90.0f, -150.0f, 150.0f, -220.0f, 220.0f}) {
            if (out.size() >= 2) break;
            bool deep = true;
            for (float dz : {-25.0f, 0.0f, 25.0f})
                for (float dx : {-8.0f, 8.0f}) deep = deep && content::TerrainHeightAt(level, x + dx, z + dz) < water - 3;
            const bool apart = std::none_of(out.begin(), out.end(), [&](const Vector3& o) {
                return (o - Vector3(x, 0, z)).sqrMagnitude() < 120 * 120;
            });
            if (deep && apart) out.emplace_back(x, 0, z);
        }
    return out;
}

void BuildRangeAIScene() {
    RangeOptions options;
    engine::Overrides::Apply("RangeAI", "Level", options.level);
    options.dummies = false;
    // The player's fighter flies itself (pictures, headless runs).
    bool autopilot = Player::Autopilot;
    engine::Overrides::Apply("RangeAI", "Autopilot", autopilot);
    Player::Autopilot = autopilot;
    RangeDirector* range = BuildRangeScene(options);
    engine::World::Batch batch;
    BuildSpecialEffects();
    const AIWeaponTemplates weapons = BuildAIWeaponTemplates();
    auto* director = GameObject::Create("RangeAIDirector")->AddComponent<RangeAIDirector>();
    director->Level = options.level;
    director->SampleAIAirForce = BuildAIAirForceTemplate(weapons);
    director->SampleAIGroundForce = BuildAIGroundForceTemplate(weapons);
    director->ThePlayer = range->ThePlayer;
    AIAirForce::TerrainSize = 1000;
    if (Player* p = range->ThePlayer.Get()) {
        // Two formation slots off the wings, a little behind.
        for (float side : {-1.0f, 1.0f}) {
            auto* slot = GameObject::Create("SupportPosition", p->gameObject())->AddComponent<SupportPosition>();
            slot->transform()->SetLocalPosition(Vector3(side * 22.0f, 2.0f, -14.0f));
            p->SupportPositions.emplace_back(slot);
        }
    }
    for (const AISlot& s : kSlots) director->AddSlot(s);
    int ship = 3;
    for (const Vector3& at : ShipSpots(options.level)) {
        engine::Log::Info("RangeAI: " + content::GroundUnitName(ship) + " at " + std::to_string(at.x) + ", " +
                          std::to_string(at.z));
        director->AddSlot({false, ship++, 1, at, at.x < 0 ? 30.0f : -30.0f});
    }
    director->SpawnAll();
}

} // namespace

void RegisterRangeAIScene() {
    engine::SceneManager::Register("RangeAI", [] { BuildRangeAIScene(); });
}

} // namespace flow
