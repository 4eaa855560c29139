/*
 * Flies missiles and bombs through fixed steps and checks what they hit, how hard, and when they
 * vanish. Launch builds a missile and fires it for the local player unless a test passes another
 * pilot and sender, while Unit from the fixture puts targets on the battlefield lists. StepFixed
 * then moves the fight on by 0.02 s a step. Results are read from hit points, from the collected
 * death reports and from handles that turn empty once a missile is gone.
 */
#include "combat/AbstractMissile.h"

#include "tests/combat/CombatFixture.h"

#include <cmath>
#include <tuple>

namespace {

using namespace combat_testing;
using engine::Vector3;

class AbstractMissileTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        // Team 1 is the shooter's side. As PILOT::Player the unit goes into
        // Battlefield::LocalPlayer and not onto the AI lists.
        player = Unit(FORCE_KIND::Air, 1, {0, 50, 0}, 100, PILOT::Player);
    }
    /// A missile copy at the pylon, pointing along +z, launched at `speed`.
    AbstractMissile* Launch(Instrument* goal, Vector3 at = {0, 50, 0}, float followSat = 100, int row = kMissile,
                            float boost = 1, PilotRef pilot = nullptr, Instrument* sender = nullptr) {
        auto* go = engine::GameObject::Create("Missile");
        go->transform()->SetPosition(at);
        auto* m = go->AddComponent<AbstractMissile>();
        // Without gravity and misalignment the flight is repeatable, and a 20 s lifetime outlasts
        // the longest run of 400 steps, which is 8 s.
        m->Gravity = 0;
        m->MisAlignAmount = 0;
        m->OnlineDuration = 0.1f;
        m->Lifetime = 20;
        // Pilot and sender fall back to the player separately, so a test that fires for the enemy
        // has to pass both.
        m->FireMissile(pilot ? pilot : player->MyPilot, sender ? sender : player, boost, 40, followSat, goal, nullptr,
                       row);
        return m;
    }

    Instrument* player = nullptr;
};

TEST_F(AbstractMissileTest, FiredWithATargetHomesAndHits) {
    Instrument* enemy = Unit(FORCE_KIND::Air, 2, {150, 50, 200}, 100);
    engine::Handle<AbstractMissile> m = Launch(enemy);
    // The target is 250 units away, sqrt(150² + 200²), and off the launch heading, so the missile
    // has to turn. One hit of 120 is enough against 100 hit points.
    StepFixed(400);
    EXPECT_FALSE(m);
    EXPECT_TRUE(enemy->IsDead);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0].missileIndex, kMissile);
    EXPECT_EQ(deaths[0].KillerIns.Get(), player);
}

TEST_F(AbstractMissileTest, FiredBeforeTheLockFliesUnguidedAndHitsNothing) {
    Instrument* enemy = Unit(FORCE_KIND::Air, 2, {150, 50, 200}, 100);
    // Stands right on the flight path. The missile must end beyond z = 100 with this unit unhurt,
    // so it has to pass through it.
    Instrument* ahead = Unit(FORCE_KIND::Air, 2, {0, 50, 100}, 100);
    engine::Handle<AbstractMissile> m = Launch(nullptr);
    StepFixed(100);
    ASSERT_TRUE(m);
    const Vector3 p = m->transform()->position();
    EXPECT_NEAR(p.x, 0.0f, 1e-3f); // no wobble: straight on along the release heading
    EXPECT_GT(p.z, 100.0f);
    EXPECT_FLOAT_EQ(enemy->Hitpoint.Val(), 100.0f);
    EXPECT_FLOAT_EQ(ahead->Hitpoint.Val(), 100.0f); // only a target detonates a missile
}

TEST_F(AbstractMissileTest, LoseTargetsOnFreesEveryMissileHomingOnThatUnitOnly) {
    Instrument* other = Unit(FORCE_KIND::Air, 1, {-300, 50, 300}, 100);
    Instrument* enemy = Unit(FORCE_KIND::Air, 2, {0, 50, 400}, 100);
    PilotRef shooter = enemy->MyPilot;
    // Fired by the enemy's pilot and sender, so that both the player and the other team 1 unit are
    // valid victims.
    engine::Handle<AbstractMissile> onPlayer1 = Launch(player, {0, 50, 300}, 100, kMissile, 1, shooter, enemy);
    engine::Handle<AbstractMissile> onPlayer2 = Launch(player, {50, 50, 300}, 100, kMissile, 1, shooter, enemy);
    engine::Handle<AbstractMissile> onOther = Launch(other, {0, 50, 350}, 100, kMissile, 1, shooter, enemy);
    StepFixed(10);
    // The return value counts the missiles that were freed: the two on the player, not the one on
    // the other unit.
    EXPECT_EQ(AbstractMissile::LoseTargetsOn(player), 2);
    EXPECT_FALSE(onPlayer1->GoalBody);
    EXPECT_FALSE(onPlayer2->GoalBody);
    EXPECT_EQ(onOther->GoalBody.Get(), other);
    // The third missile must still finish its run, which shows that freeing the first two left its
    // homing intact.
    StepFixed(400);
    EXPECT_FLOAT_EQ(player->Hitpoint.Val(), 100.0f);
    EXPECT_TRUE(other->IsDead);
}

// A test step comes after ignition and has a number, counted from launch, that divides by the
// budget: budget 10 gives step 10, while budgets 3 and 1 give step 6. The second round starts 10
// steps after the first launch, so its hit falls on step 16 overall, no multiple of 3. The count
// therefore belongs to the missile and is not shared.
TEST_F(AbstractMissileTest, HitTestsOnlyOnTheBudgetedStepsOfItsOwnLife) {
    // The target sits inside the trigger radius from the start; the hit lands on the first test step.
    for (auto [budget, steps] : {std::tuple{10, 10}, {3, 6}, {1, 6}}) {
        SCOPED_TRACE(budget);
        Battlefield::MissileCheckPerFixedUpdate = budget;
        Instrument* enemy = Unit(FORCE_KIND::Air, 2, {0, 50, 5}, 1000);
        AbstractMissile* m = Launch(enemy);
        m->OnlineDuration = 0.09f;
        // 0.09 s lies between step 4 at 0.08 s and step 5 at 0.10 s, so rounding cannot move the
        // ignition to another step.
        m->OnlineTime = engine::Time::time + 0.09; // ignites on step 5, tests from step 6 on
        StepFixed(steps - 1);
        EXPECT_FLOAT_EQ(enemy->Hitpoint.Val(), 1000.0f);
        StepFixed(1);
        EXPECT_FLOAT_EQ(enemy->Hitpoint.Val(), 880.0f);
        // Takes this round's target off the list so that the next round meets just its own.
        Battlefield::AIAirForces.clear();
    }
}

TEST_F(AbstractMissileTest, GroundIsTestedOnlyOnTheBudgetedStepsAfterIgnition) {
    Battlefield::TerrainY = [](float, float) { return 100.0f; }; // the missile flies inside a hill
    for (auto [budget, steps] : {std::tuple{10, 10}, {4, 8}, {1, 6}}) {
        SCOPED_TRACE(budget);
        Battlefield::MissileCheckPerFixedUpdate = budget;
        Instrument* tank = Unit(FORCE_KIND::Ground, 2, {0, 50, 0}, 1000);
        AbstractMissile* m = Launch(nullptr);
        // The missile has no target, so the tank can be hurt only by the blast on the ground. It
        // stands at the launch point, well within 50 units of where a few steps carry the missile.
        m->ExplosionRadius = 50;
        m->OnlineTime = engine::Time::time + 0.09; // ignites on step 5, tests from step 6 on
        engine::Handle<AbstractMissile> h = m;
        StepFixed(steps - 1);
        EXPECT_TRUE(h);
        EXPECT_FLOAT_EQ(tank->Hitpoint.Val(), 1000.0f);
        StepFixed(1);
        EXPECT_FALSE(h);
        EXPECT_FLOAT_EQ(tank->Hitpoint.Val(), 880.0f);
        Battlefield::AIGroundForces.clear();
    }
}

// Examples: 120 * 1.5 = 180 and 300 * 2 = 600. Rows 7 and -1 lie outside the three-row table and
// must give 0 instead of reading past it. The fired missile has to carry the same figure as
// TableDamage.
TEST_F(AbstractMissileTest, DamageIsTheTableRowTimesTheFirePowerBoost) {
    // (row, boost, damage)
    for (auto [row, boost, damage] : {std::tuple{kMissile, 1.0f, 120.0f}, {kMissile, 1.5f, 180.0f},
                                      {kBomb, 2.0f, 600.0f}, {kGun, 0.5f, 5.0f}, {7, 2.0f, 0.0f}, {-1, 1.0f, 0.0f}}) {
        SCOPED_TRACE(row);
        EXPECT_FLOAT_EQ(TableDamage(row, boost), damage);
        EXPECT_FLOAT_EQ(Launch(nullptr, {0, 50, 0}, 0, row, boost)->Damage, damage);
    }
}

TEST_F(AbstractMissileTest, ClearedTargetIsNeverHitEvenWhenReached) {
    Instrument* enemy = Unit(FORCE_KIND::Air, 2, {0, 50, 60}, 100);
    engine::Handle<AbstractMissile> m = Launch(enemy);
    StepFixed(3);
    // Clears the goal after 0.06 s, when the missile is already heading straight for the unit, so
    // its path still leads through it.
    m->GoalBody.Reset();
    StepFixed(200);
    EXPECT_FLOAT_EQ(enemy->Hitpoint.Val(), 100.0f);
}

TEST_F(AbstractMissileTest, BurnsOutAfterItsLifetimeAndLeavesWhenTheFightEnds) {
    engine::Handle<AbstractMissile> a = Launch(nullptr);
    // Set after firing and still obeyed, so the lifetime is read in flight and not fixed at
    // launch.
    a->Lifetime = 1;
    StepFixed(50); // 0.1 s drop + 0.9 s
    EXPECT_TRUE(a);
    StepFixed(10);
    EXPECT_FALSE(a);

    engine::Handle<AbstractMissile> b = Launch(nullptr);
    StepFixed(1);
    // Leaving Strike must remove a missile with most of its lifetime left within one step, and
    // also take it off the Live list.
    GameModeState::Current = GameMODE::StrikeEnding;
    StepFixed(1);
    EXPECT_FALSE(b);
    EXPECT_TRUE(AbstractMissile::Live().empty());
}

class BombTest : public AbstractMissileTest {
protected:
    AbstractMissile* Drop(Vector3 at) {
        // Launch zeroes gravity, so the falling values are written afterwards, before the first
        // step. The follow value of 0 and the missing target leave the bomb unguided.
        AbstractMissile* b = Launch(nullptr, at, 0, kBomb);
        b->Gravity = -30;
        b->Acceleration = 0;
        b->ExplosionRadius = 20;
        return b;
    }
};

TEST_F(BombTest, KeepsItsHeadingFallsAndBlastsOnlyEnemyGroundUnitsInTheRadius) {
    // The ground rises from 0 to 10 beyond z = 50, so the landing shows that the height is taken
    // below the bomb's current place and not below the release point.
    Battlefield::TerrainY = [](float, float z) { return z > 50 ? 10.0f : 0.0f; };
    // Where it lands: dropped at 40 units per second from 30 up, level and unwobbled.
    engine::Handle<AbstractMissile> bomb = Drop({0, 30, 0});
    const Vector3 heading = bomb->transform()->forward();
    Vector3 last;
    for (int i = 0; i < 200 && bomb; ++i) {
        // Read before the step, because the bomb's transform is gone once the step has destroyed
        // it.
        last = bomb->transform()->position();
        StepFixed(1);
    }
    ASSERT_FALSE(bomb);
    EXPECT_NEAR(last.x, 0.0f, 1e-3f);
    EXPECT_LT(last.y, 10.0f); // below the raised ground beyond z = 50
    EXPECT_GT(last.z, 50.0f);
    EXPECT_NEAR(heading.z, 1.0f, 1e-6f);

    // Now the same drop onto a field of units placed around that point.
    const Vector3 ground{last.x, 10, last.z};
    // Placed after the first bomb has gone off, so its blast cannot touch them. With a radius of
    // 20, the unit 15 away is hit and the one 60 away is not. The friend and the aircraft stand at
    // the very centre, so only their team and kind can spare them.
    Instrument* enemyNear = Unit(FORCE_KIND::Ground, 2, ground + Vector3(0, 0, 15));
    Instrument* enemyFar = Unit(FORCE_KIND::Ground, 2, ground + Vector3(0, 0, 60));
    Instrument* friendNear = Unit(FORCE_KIND::Ground, 1, ground);
    Instrument* aircraftNear = Unit(FORCE_KIND::Air, 2, ground);
    Drop({0, 30, 0});
    StepFixed(200);
    // A single blast of 300 on 100 hit points leaves -200, so a second hit would show as well.
    EXPECT_FLOAT_EQ(enemyNear->Hitpoint.Val(), 100.0f - 300.0f);
    EXPECT_FLOAT_EQ(enemyFar->Hitpoint.Val(), 100.0f);
    EXPECT_FLOAT_EQ(friendNear->Hitpoint.Val(), 100.0f);
    EXPECT_FLOAT_EQ(aircraftNear->Hitpoint.Val(), 100.0f);
}

} // namespace
