/*
 * Checks how a unit takes damage, dies and comes back. Spawn makes a unit with given hit points,
 * the tests strike it through ApplyDamage or Kill, and the fixture collects the reports sent
 * through Instrument::Died.
 */
#include "combat/Instrument.h"

#include "engine/GameObject.h"
#include "tests/common/SceneFixture.h"

#include <vector>

namespace {

class InstrumentTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        token = Instrument::Died.Subscribe([this](const DeathReport& r) { deaths.push_back(r); });
    }
    void TearDown() override {
        // The subscribed lambda captures this fixture, so it must be gone before the fixture is
        // destroyed.
        Instrument::Died.Unsubscribe(token);
        SceneFixture::TearDown();
    }
    Instrument* Spawn(float maxHitpoint, int team = 1) {
        auto* unit = engine::GameObject::Create("Unit")->AddComponent<Instrument>();
        unit->ResetFromDataBase(FORCE_KIND::Air, MakePilot("Target", "t1", team, PILOT::AI),
                                InstrumentProps::ForPlayer(0, maxHitpoint, 0, 0, 0));
        return unit;
    }

    std::vector<DeathReport> deaths;
    int token = 0;
};

TEST_F(InstrumentTest, DiesOnceHoweverManyBlowsArriveInOneStep) {
    Instrument* unit = Spawn(100);
    PilotRef shooter = MakePilot("Shooter", "s1", 2, PILOT::Player);
    // The second blow takes the unit from 40 to -20 and kills it. The other 23 must not send
    // another report.
    for (int i = 0; i < 25; ++i) unit->ApplyDamage(shooter, nullptr, 60, 3);
    EXPECT_TRUE(unit->IsDead);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0].KillerPilot, shooter);
    EXPECT_EQ(deaths[0].KilledPilot, unit->MyPilot);
    EXPECT_EQ(deaths[0].KilledIns.Get(), unit);
    EXPECT_EQ(deaths[0].missileIndex, 3);
}

TEST_F(InstrumentTest, HitpointsGoNegativeWithoutAFloor) {
    Instrument* unit = Spawn(100);
    unit->ApplyDamage(nullptr, nullptr, 60, 0);
    EXPECT_FALSE(unit->IsDead);
    EXPECT_TRUE(deaths.empty());
    unit->ApplyDamage(nullptr, nullptr, 60, 0);
    unit->ApplyDamage(nullptr, nullptr, 60, 0);
    // 100 - 3 * 60 = -80: a blow after death still lowers the hit points but reports nothing.
    EXPECT_FLOAT_EQ(unit->Hitpoint.Val(), -80.0f);
    EXPECT_EQ(deaths.size(), 1u);
}

TEST_F(InstrumentTest, KillByTheMissionHasNoKillerAndARespawnCanDieAgain) {
    Instrument* unit = Spawn(100);
    unit->Kill(nullptr, nullptr, -1);
    // Kill leaves exactly -1, whatever the unit had before.
    EXPECT_FLOAT_EQ(unit->Hitpoint.Val(), -1.0f);
    // Resetting with the unit's own pilot and props refills the hit points and clears the dead
    // mark, which lets the second Kill report again.
    unit->ResetFromDataBase(FORCE_KIND::Air, unit->MyPilot, unit->MyAIProps);
    EXPECT_FALSE(unit->IsDead);
    EXPECT_FLOAT_EQ(unit->Hitpoint.Val(), 100.0f);
    unit->Kill(nullptr, nullptr, -1);
    ASSERT_EQ(deaths.size(), 2u);
    EXPECT_EQ(deaths[1].KillerPilot, nullptr);
    EXPECT_EQ(deaths[1].missileIndex, -1);
}

TEST_F(InstrumentTest, NonPositiveDamageNeverKillsAHealthyUnit) {
    Instrument* unit = Spawn(100);
    unit->ApplyDamage(nullptr, nullptr, 0, 0);
    unit->ApplyDamage(nullptr, nullptr, -5, 0);
    EXPECT_FALSE(unit->IsDead);
    // Damage of 0 changes nothing, while -5 adds 5 and may lift the unit above its maximum of 100.
    EXPECT_FLOAT_EQ(unit->Hitpoint.Val(), 105.0f);
}

} // namespace
