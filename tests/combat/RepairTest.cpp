/*
 * Drives one stocked repair and one refused repair on a damaged player and checks health, smoke
 * and item count after both.
 */
#include "combat/Repair.h"

#include "combat/CombatEffects.h"
#include "core/GameClient.h"
#include "tests/combat/CombatFixture.h"

namespace {

using namespace combat_testing;

class RepairTest : public CombatFixture {};

TEST_F(RepairTest, SpendsOneItemPerRepairAndNeverGoesBelowZero) {
    Instrument* player = Unit(FORCE_KIND::Air, 1, {0, 0, 0}, 100, PILOT::Player);
    GameClient profile;
    profile.ammo_data.resize(GameClient::kAmmoCount);
    profile.ammo_data[CommonDB::EqFixId].Ammo = 1;
    auto* stages = player->gameObject()->AddComponent<DamageEffects>();
    auto* smoke = engine::GameObject::Create("Smoke", player->gameObject());
    smoke->SetActive(false);
    stages->Stages = {{0.5f, smoke}};

    // 100 - 60 leaves 40 points, a fraction of 0.4. That is below the 0.5 stage, so Refresh shows
    // the smoke that the repair must then hide.
    player->ApplyDamage(nullptr, nullptr, 60, kGun);
    stages->Refresh(*player);
    EXPECT_TRUE(HasRepairItem(profile));
    EXPECT_TRUE(RepairFromStock(*player, stages, profile));
    EXPECT_FLOAT_EQ(player->Hitpoint.Val(), 100.0f);
    EXPECT_FALSE(smoke->activeSelf());
    EXPECT_EQ(profile.ammo_data[CommonDB::EqFixId].Ammo.Val(), 0);

    // The same blow again leaves 40. With no item left, the refused repair must change neither
    // health nor count.
    player->ApplyDamage(nullptr, nullptr, 60, kGun);
    EXPECT_FALSE(HasRepairItem(profile));
    EXPECT_FALSE(RepairFromStock(*player, stages, profile));
    EXPECT_FLOAT_EQ(player->Hitpoint.Val(), 40.0f);
    EXPECT_EQ(profile.ammo_data[CommonDB::EqFixId].Ammo.Val(), 0);
}

} // namespace
