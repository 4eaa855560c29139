#pragma once
// AI units on a running field: an AI aircraft or ground unit built by hand (no
// models), with a parked bullet template and a missile template, and a stand-in
// for the player's lock.
#include "combat/AIAirForce.h"
#include "combat/AIGroundForce.h"
#include "combat/AbstractMissile.h"
#include "combat/TurretBullet.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "tests/combat/CombatFixture.h"

#include <vector>

namespace combat_testing {

/// The record of an AI unit: gun and missile with the given timings, cones and ranges.
inline InstrumentProps AIProps(float turrIntrvl = 5, float turrAngle = 40, float turrRange = 150,
                               float mslIntrvl = 30, float mslAngle = 60, float mslRange = 100,
                               bool hasMissile = false, bool canEvade = false, float evadeIntrvl = 30) {
    return InstrumentProps(0, 100, kGun, kBomb, kMissile, 10, 20, true, false, hasMissile, canEvade, turrIntrvl, 30,
                           mslIntrvl, evadeIntrvl, turrAngle, mslAngle, turrRange, mslRange);
}

/// Any AI unit that writes down the game time of each of its gun shots.
template <typename Base> class Recording : public Base {
public:
    std::vector<double> shots;

protected:
    void LookGunFired() override { shots.push_back(engine::Time::time); }
};

class AIFixture : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        engine::Random::Seed(11);
        AIForce::EnemyWeaponCheckPerFixedUpdate = 10;
        AIForce::PlayerLockedEnemy = [this] { return locked.Get(); };
        AIForce::ClearPlayerLock = [this] {
            ++lockBreaks;
            lockBreakTimes.push_back(engine::Time::time);
            locked.Reset();
        };
        AIForce::IsOnlineOperation = [this] { return online; };
        AIAirForce::TerrainSize = 1000;
        m_savedEnergyAdd = CommonDB::EnergyAdd;
        CommonDB::EnergyAdd = 0.2f;
        auto* b = engine::GameObject::CreateTemplate("AI Bullet")->AddComponent<TurretBullet>();
        b->Speed = 0; // parked: the shots stay where they left the gun
        b->LifeTime = 30;
        bullet = b;
        auto* m = engine::GameObject::CreateTemplate("AI Missile")->AddComponent<AbstractMissile>();
        m->Gravity = 0;
        m->MisAlignAmount = 0;
        m->OnlineDuration = 0.2f;
        m->Lifetime = 20;
        missile = m;
    }
    void TearDown() override {
        AIForce::PlayerLockedEnemy = nullptr;
        AIForce::ClearPlayerLock = nullptr;
        AIForce::IsOnlineOperation = nullptr;
        CommonDB::EnergyAdd = m_savedEnergyAdd;
        CombatFixture::TearDown();
    }

    /// An AI aircraft of `team` at `at` pointing along +z, on the mission's list, reset.
    template <typename T = AIAirForce>
    T* Aircraft(int team, engine::Vector3 at, const InstrumentProps& props = AIProps(), PILOT mode = PILOT::AI) {
        auto* go = engine::GameObject::Create("AI Aircraft");
        go->transform()->SetPosition(at);
        auto* unit = go->AddComponent<T>();
        auto* model = engine::GameObject::Create("AIFighter", go);
        auto* fighter = model->AddComponent<AIFighter>();
        fighter->RollChangeSpeed = 40; // as the aircraft template
        fighter->Acceleration = 15;
        unit->MyFighter = fighter;
        Arm(*unit);
        Battlefield::AIAirForces.push_back(unit);
        unit->ResetFromDataBase(MakePilot("ai", "ai" + std::to_string(++m_ids), team, mode), props);
        return unit;
    }

    /// A ground unit of `team` at `at` facing +z with one skin (a box 6 x 4 x 10 around its base), reset.
    template <typename T = AIGroundForce>
    T* GroundUnit(int team, engine::Vector3 at, const InstrumentProps& props = AIProps(20, 90, 300)) {
        auto* go = engine::GameObject::Create("AI Ground");
        go->transform()->SetPosition(at);
        auto* unit = go->AddComponent<T>();
        auto* skinObj = engine::GameObject::Create("Skin", go);
        auto* skin = skinObj->AddComponent<AIGroundSkin>();
        skin->VolumeCenter = {0, 2, 0};
        skin->VolumeSize = {6, 4, 10};
        skin->GunPoint = {0, 2, 0};
        for (auto* field : {&skin->EffHalfLife, &skin->EffMoreLife, &skin->EffDeadLife}) {
            auto* e = engine::GameObject::Create("Effect", skinObj);
            *field = e;
        }
        unit->Skins.emplace_back(skin);
        Arm(*unit);
        Battlefield::AIGroundForces.push_back(unit);
        InstrumentProps p = props;
        p.UID = 0;
        unit->ResetFromDataBase(MakePilot("ground", "g" + std::to_string(++m_ids), team, PILOT::AI), p);
        return unit;
    }

    void Arm(AIForce& unit) {
        unit.SampleBullet = bullet;
        unit.PrimMissile = missile;
        unit.PrimMissileTrans = engine::GameObject::Create("PrimMissileTrans", unit.gameObject())->transform();
    }

    engine::Handle<TurretBullet> bullet;
    engine::Handle<AbstractMissile> missile;
    engine::Handle<Instrument> locked;
    bool online = false;
    int lockBreaks = 0;
    std::vector<double> lockBreakTimes;

private:
    float m_savedEnergyAdd = 0;
    int m_ids = 0;
};

} // namespace combat_testing
