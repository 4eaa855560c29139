#pragma once
// A running fight on the null backend: game mode Strike, an empty battlefield,
// a small Ammo table, and helpers that place units on the mission's lists.
#include "combat/Battlefield.h"
#include "combat/Instrument.h"
#include "core/CommonDB.h"
#include "core/GameMode.h"
#include "engine/GameObject.h"
#include "tests/common/SceneFixture.h"

#include <vector>

namespace combat_testing {

/// Ammo rows of the small table: a gun, a missile and a bomb.
constexpr int kGun = 0;
constexpr int kMissile = 1;
constexpr int kBomb = 2;

class CombatFixture : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Battlefield::Reset();
        GameModeState::Current = GameMODE::Strike;
        m_savedAmmos = CommonDB::Ammos;
        CommonDB::Ammos.assign(3, {});
        CommonDB::Ammos[kGun].Damage = 10.0f;
        CommonDB::Ammos[kMissile].Damage = 120.0f;
        CommonDB::Ammos[kBomb].Damage = 300.0f;
        m_died = Instrument::Died.Subscribe([this](const DeathReport& r) { deaths.push_back(r); });
    }
    void TearDown() override {
        Instrument::Died.Unsubscribe(m_died);
        CommonDB::Ammos = m_savedAmmos;
        GameModeState::Current = GameMODE::Hangar;
        Battlefield::Reset();
        SceneFixture::TearDown();
    }

    /// A unit of `team` at `position`, on the mission's air or ground list.
    Instrument* Unit(FORCE_KIND kind, int team, engine::Vector3 position, float maxHitpoint = 100,
                     PILOT mode = PILOT::AI) {
        auto* go = engine::GameObject::Create(kind == FORCE_KIND::Air ? "Aircraft" : "GroundUnit");
        go->transform()->SetPosition(position);
        auto* unit = go->AddComponent<Instrument>();
        unit->ResetFromDataBase(kind, MakePilot("unit", "u" + std::to_string(++m_units), team, mode),
                                InstrumentProps::ForPlayer(0, maxHitpoint, kGun, kBomb, kMissile));
        if (mode == PILOT::Player) {
            Battlefield::LocalPlayer = unit;
        } else {
            (kind == FORCE_KIND::Air ? Battlefield::AIAirForces : Battlefield::AIGroundForces).push_back(unit);
        }
        return unit;
    }

    std::vector<DeathReport> deaths;

private:
    std::vector<CommonDB::AmmoData> m_savedAmmos;
    int m_died = 0;
    int m_units = 0;
};

} // namespace combat_testing
