/*
 * Builds the armed player that the lock and weapon tests share. SetUp fills the static ammo table
 * and the profile first, then assembles the objects, and spawns last, because the spawn reads what
 * was prepared before it. Tests change the stock, the table or the boosts, call Spawn again to
 * apply them, and then press buttons or launch directly. Launched missiles come back through a
 * subscription into a list. TearDown takes back the static hooks that point into the fixture.
 */
#pragma once
// The player's fighter in a running fight, armed: one fighter model with gun poses
// and pylons, the small Ammo table with rates and re-arm times, a profile holding
// the stock, and bullet and missile templates without looks.
#include "combat/AbstractMissile.h"
#include "combat/InputControls.h"
#include "combat/Player.h"
#include "combat/PlayerWeapons.h"
#include "combat/TurretBullet.h"
#include "core/GameClient.h"
#include "engine/Transform.h"
#include "engine/math/Mathf.h"

#include <cmath>
#include "tests/combat/CombatFixture.h"

#include <memory>

namespace combat_testing {

class PlayerWeaponsFixture : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        InputControls::ClearAll();
        // Times in seconds: with steps of 0.02 s the gun fires every 5 steps and reloads in 150.
        CommonDB::Ammos[kGun].ROF = 0.1f;
        CommonDB::Ammos[kGun].ReloadDur = 3.0f;
        CommonDB::Ammos[kMissile].ReloadDur = 1.0f;
        CommonDB::Ammos[kBomb].ReloadDur = 2.0f;
        profile = std::make_unique<GameClient>(true);
        // Sized to the full table, so that ammo rows can index it directly.
        profile->ammo_data.resize(GameClient::kAmmoCount);
        for (int row : {kGun, kMissile, kBomb}) SetStock(row, 1000);
        // The fixture keeps ownership and hands out a bare pointer, so the hook must be cleared
        // before the profile is destroyed.
        PlayerWeapons::Profile = [this] { return profile.get(); };

        using engine::GameObject;
        GameObject* root = GameObject::Create("Player");
        player = root->AddComponent<Player>();
        weapons = root->AddComponent<PlayerWeapons>();
        GameObject* fightersObj = GameObject::Create("Fighters", root);
        fighters = fightersObj->AddComponent<PlayerFighters>();
        GameObject* model = GameObject::Create("Fighter 0", fightersObj);
        fighter = model->AddComponent<PlayerFighter>();
        fighter->FighterModel = GameObject::Create("FighterModel", model)->transform();
        fighter->NormalSpeed = 30;
        // Two muzzles and two pylons, mirrored left and right. Bombs and missiles hang from the
        // same pylons.
        for (float x : {-2.0f, 2.0f}) {
            auto* pose = GameObject::Create("TurretPos", model)->transform();
            pose->SetLocalPosition({x, 0, 2});
            fighter->TurretPoses.emplace_back(pose);
            auto* pylon = GameObject::Create("MissilePos", model)->transform();
            pylon->SetLocalPosition({x, -1, 0});
            fighter->MissilePoses.emplace_back(pylon);
            fighter->BombPoses.emplace_back(pylon);
        }
        fighters->Fighters.emplace_back(fighter);
        fighters->Index = 0;
        player->Fighters = fighters;

        bullet = GameObject::CreateTemplate("Bullet")->AddComponent<TurretBullet>();
        bullet->Speed = 200;
        // Wider than the muzzles' offset of 2, so both bullets hit a target straight ahead.
        bullet->HitRadius = 5;
        weapons->SampleBullet = bullet;
        missile = GameObject::CreateTemplate("Missile")->AddComponent<AbstractMissile>();
        // Without gravity or misalignment an unguided missile flies straight, which keeps the
        // results repeatable.
        missile->Gravity = 0;
        missile->MisAlignAmount = 0;
        missile->OnlineDuration = 0.1f;
        missile->Lifetime = 20;
        weapons->Missile = missile;
        // Bombs share the missile's template, so both kinds arrive in the launched list.
        weapons->Bomb = missile;
        m_launched = PlayerWeapons::Launched.Subscribe([this](AbstractMissile& m) { launched.emplace_back(&m); });
        Spawn();
    }
    void TearDown() override {
        // The subscriber captures this fixture and must go before it does.
        PlayerWeapons::Launched.Unsubscribe(m_launched);
        PlayerWeapons::Profile = nullptr;
        // The boosts are static and would otherwise carry over into the next test.
        PlayerWeapons::FirePowerBoost = 1;
        PlayerWeapons::ReloadBoost = 1;
        InputControls::ClearAll();
        CombatFixture::TearDown();
    }

    /// A spawn at (0, 50, 0) heading +z, armed with the small table's gun, bomb and missile.
    void Spawn() {
        SharedPlayerData record;
        record.fighter = 0;
        record.slot1 = kGun;
        record.slot2 = kBomb;
        record.slot3 = kMissile;
        player->ResetFromDataBase(record, {0, 50, 0});
        // Set after the reset, which chooses a rotation of its own from the position.
        player->transform()->SetRotation(engine::Quaternion::identity);
        player->OldEulerY = 0;
        // Parked: the geometry of every case stays where the test put it.
        fighter->NormalSpeed = 0;
        Battlefield::LocalPlayer = player;
    }
    // The row must be below kAmmoCount, as the index is not checked.
    void SetStock(int row, int count) { profile->ammo_data[static_cast<size_t>(row)].Ammo = count; }
    int Stock(int row) const { return profile->ammo_data[static_cast<size_t>(row)].Ammo.Val(); }
    /// An enemy aircraft `angle` degrees right of the nose at `distance`.
    Instrument* EnemyAt(float angle, float distance, float maxHitpoint = 100) {
        // Measured from the spawn point at the player's height: 90 degrees at 100 gives x = 100, z
        // = 0. It holds only while the player stays parked and faces +z.
        const float a = angle * engine::Mathf::Deg2Rad;
        return Unit(FORCE_KIND::Air, 2, {distance * std::sin(a), 50, distance * std::cos(a)}, maxHitpoint);
    }

    std::unique_ptr<GameClient> profile;
    Player* player = nullptr;
    PlayerWeapons* weapons = nullptr;
    PlayerFighters* fighters = nullptr;
    PlayerFighter* fighter = nullptr;
    TurretBullet* bullet = nullptr;
    AbstractMissile* missile = nullptr;
    // Entries are never removed when a missile ends, so the size counts launches until a test
    // clears the list.
    std::vector<engine::Handle<AbstractMissile>> launched;

private:
    int m_launched = 0;
};

} // namespace combat_testing
