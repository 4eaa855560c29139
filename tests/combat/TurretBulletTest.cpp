/*
 * Fires bullets from a template and steps the fixed clock to check when they hit, whom they hit,
 * who gets the credit and how they end. Fire is called on the template, so a field set on `sample`
 * applies to later shots. Hit tests depend on static state in Battlefield and GameModeState, which
 * the tests set before they step. Bullets mostly have zero speed, so position and step count alone
 * decide the result.
 */
#include "combat/TurretBullet.h"

#include "tests/combat/CombatFixture.h"

#include <tuple>

namespace {

using namespace combat_testing;
using engine::Vector3;

class TurretBulletTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        auto* t = engine::GameObject::CreateTemplate("Bullet");
        sample = t->AddComponent<TurretBullet>();
        sample->Speed = 0; // parked bullets: only the test budget decides when a hit lands
        // The player stands about 500 units from the origin, where most targets and bullets are
        // placed, so it stays out of their hit range.
        player = Unit(FORCE_KIND::Air, 1, {0, 50, -500}, 100, PILOT::Player);
    }
    // Fires from the template with 10 damage and no added shooter speed, so one hit on a unit of
    // 100 points leaves 90.
    TurretBullet* FireAt(Vector3 at, bool byPlayer, Instrument* goal = nullptr) {
        return sample->Fire(player->MyPilot, player, kGun, 10, 0, at, engine::Quaternion::identity, goal, byPlayer);
    }

    TurretBullet* sample = nullptr;
    Instrument* player = nullptr;
};

TEST_F(TurretBulletTest, HitsOnlyOnTheBudgetedSteps) {
    // (budget, steps before the hit lands)
    for (auto [budget, stepsToHit] : {std::tuple{1, 1}, {2, 2}, {5, 5}}) {
        SCOPED_TRACE(budget);
        Battlefield::TurretCheckPerFixedUpdate = budget;
        Instrument* enemy = Unit(FORCE_KIND::Air, 2, {0, 0, 0});
        FireAt({0, 0, 5}, true);
        // Stops one step short of the hit: with a budget of 5, four steps leave 100 points and the
        // fifth brings 90.
        StepFixed(stepsToHit - 1);
        EXPECT_FLOAT_EQ(enemy->Hitpoint.Val(), 100.0f);
        StepFixed(1);
        EXPECT_FLOAT_EQ(enemy->Hitpoint.Val(), 90.0f);
        // Without this, the enemy of the last case would stay listed at the origin, ahead of the
        // one the next case checks.
        Battlefield::AIAirForces.clear();
        engine::Object::Destroy(enemy->gameObject());
        StepFixed(1);
    }
}

TEST_F(TurretBulletTest, RadiusIsASquaredDistanceBelowTheLimit) {
    Battlefield::TurretCheckPerFixedUpdate = 1;
    Instrument* enemy = Unit(FORCE_KIND::Air, 2, {0, 0, 0});
    // 6² + 8² = 100 equals the square of the radius 10, and the comparison is strict, so this one
    // misses.
    FireAt({0, 6, 8}, true); // exactly 10 away: no hit
    FireAt({0, 0, 30}, true);
    StepFixed(3);
    EXPECT_FLOAT_EQ(enemy->Hitpoint.Val(), 100.0f);
    // 36 + 62.41 = 98.41 is just under 100, so this one hits.
    FireAt({0, 6, 7.9f}, true);
    StepFixed(1);
    EXPECT_FLOAT_EQ(enemy->Hitpoint.Val(), 90.0f);
}

TEST_F(TurretBulletTest, OneBulletHitsOnceAndCreditsTheShooterWithTheGun) {
    Battlefield::TurretCheckPerFixedUpdate = 1;
    Instrument* a = Unit(FORCE_KIND::Air, 2, {0, 0, 0}, 10);
    Instrument* b = Unit(FORCE_KIND::Air, 2, {0, 0, 1}, 10);
    // The bullet is 0.5 from both units, so distance can't choose between them and list order
    // does.
    FireAt({0, 0, 0.5f}, true);
    // One step is enough for the hit. The other three would let a bullet that outlived it kill the
    // second unit too.
    StepFixed(4);
    EXPECT_TRUE(a->IsDead); // first on the list
    EXPECT_FALSE(b->IsDead);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0].KillerIns.Get(), player);
    EXPECT_EQ(deaths[0].missileIndex, kGun);
}

TEST_F(TurretBulletTest, PlayerBulletsSkipFriendsAndTheDeadButReachGroundUnits) {
    Battlefield::TurretCheckPerFixedUpdate = 1;
    Instrument* ally = Unit(FORCE_KIND::Air, 1, {0, 0, 0});
    Instrument* wreck = Unit(FORCE_KIND::Air, 2, {0, 0, 0});
    wreck->Kill(nullptr, nullptr, -1);
    Instrument* tank = Unit(FORCE_KIND::Ground, 2, {0, 0, 0});
    // The three units share this point, so range can't explain who is spared. Side and death must.
    FireAt({0, 0, 0}, true);
    StepFixed(2);
    EXPECT_FLOAT_EQ(ally->Hitpoint.Val(), 100.0f);
    // Kill left the wreck at -1, so an unchanged -1 shows that it took no damage; a hit would have
    // made it -11.
    EXPECT_FLOAT_EQ(wreck->Hitpoint.Val(), -1.0f);
    EXPECT_FLOAT_EQ(tank->Hitpoint.Val(), 90.0f);
}

TEST_F(TurretBulletTest, AIBulletHitsOnlyItsGoalAndTellsTheHudWhenItIsThePlayer) {
    Battlefield::TurretCheckPerFixedUpdate = 1;
    int hudHits = 0;
    Battlefield::PlayerHitByTurret.Subscribe([&] { ++hudHits; });
    // Placed exactly on the player, so only the goal passed to Fire tells the two apart.
    Instrument* bystander = Unit(FORCE_KIND::Air, 1, player->transform()->position());
    sample->Fire(nullptr, nullptr, kGun, 7, 0, player->transform()->position(), engine::Quaternion::identity, player,
                 false);
    StepFixed(2);
    EXPECT_FLOAT_EQ(player->Hitpoint.Val(), 93.0f);
    EXPECT_FLOAT_EQ(bystander->Hitpoint.Val(), 100.0f);
    EXPECT_EQ(hudHits, 1);
}

TEST_F(TurretBulletTest, TestsOnlyWhileTheFightRunsButAlwaysFlies) {
    Battlefield::TurretCheckPerFixedUpdate = 1;
    Instrument* enemy = Unit(FORCE_KIND::Air, 2, {0, 0, 0});
    sample->Speed = 100;
    GameModeState::Current = GameMODE::StrikeEnding;
    TurretBullet* b = FireAt({0, 0, 0}, true);
    StepFixed(1);
    // 100 units/s for 0.02 s is 2 units. The enemy is still well within the radius of 10, so it is
    // the game mode that prevents the hit, and the step count stays at 0.
    EXPECT_FLOAT_EQ(b->transform()->position().z, 2.0f);
    EXPECT_EQ(b->StepCount(), 0);
    EXPECT_FLOAT_EQ(enemy->Hitpoint.Val(), 100.0f);
}

TEST_F(TurretBulletTest, ExpiresAfterItsLifetimeAndAddsTheShootersSpeed) {
    sample->LifeTime = 0.1f;
    sample->Speed = 100;
    engine::Handle<TurretBullet> b = sample->Fire(nullptr, nullptr, kGun, 1, 50, {}, engine::Quaternion::identity,
                                                  nullptr, true);
    // The copy gets 100 of its own plus the shooter's 50.
    EXPECT_FLOAT_EQ(b->Speed, 150.0f);
    // 0.1 s is five steps of 0.02 s: the bullet must live after four and be gone after seven, with
    // room for rounding.
    StepFixed(4);
    EXPECT_TRUE(b);
    StepFixed(3);
    EXPECT_FALSE(b);
}

TEST_F(TurretBulletTest, ASpentCopyFliesAgainAsAFreshOneWhileOldHandlesReadEmpty) {
    Battlefield::TurretCheckPerFixedUpdate = 1;
    Instrument* enemy = Unit(FORCE_KIND::Air, 2, {0, 0, 0});
    sample->LifeTime = 0.1f;
    engine::Handle<TurretBullet> first = FireAt({0, 0, 50}, true); // far off: it expires
    // Kept just to compare addresses later, since the handle itself will read empty by then.
    TurretBullet* firstCopy = first.Get();
    StepFixed(7);
    ASSERT_FALSE(first);
    // Taken after the first bullet expired, so an equal count after the next shot proves that Fire
    // made no new object.
    const size_t objects = engine::World::ObjectCount();
    // Changed after the first copy was made: the reused bullet must take its fields from the
    // template again, not keep the old radius. The shot at 2.5 is inside the new limit of 3.
    sample->HitRadius = 3;
    engine::Handle<TurretBullet> second = FireAt({0, 0, 2.5f}, true);
    EXPECT_EQ(second.Get(), firstCopy) << "reused, not a new copy";
    EXPECT_EQ(engine::World::ObjectCount(), objects);
    EXPECT_FALSE(first) << "an old handle never reaches the reused bullet";
    EXPECT_EQ(second->StepCount(), 0);
    EXPECT_FLOAT_EQ(second->HitRadius, 3.0f);
    StepFixed(1);
    EXPECT_FLOAT_EQ(enemy->Hitpoint.Val(), 90.0f);
    StepFixed(1);
    EXPECT_FALSE(second);
}

} // namespace
