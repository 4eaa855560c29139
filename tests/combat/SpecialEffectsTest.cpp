/*
 * Spawns effects on units, steps simulated time and checks camera shake, lifetime, drift, muzzle
 * smoke and damage stages. The first fixture builds a host object with a template for each effect
 * index, and ShowFXOn or PutFXOn then yields copies to look at. Camera shakes arrive through a
 * static event, so a handler adds them up in the fixture and must be removed after each test. The
 * muzzle flash and damage stage tests use their own fixtures and don't touch the effect host.
 */
#include "combat/SpecialEffects.h"

#include "combat/CombatEffects.h"
#include "combat/TurretBullet.h"
#include "tests/combat/CombatFixture.h"

#include <tuple>

namespace {

using namespace combat_testing;
using engine::Vector3;

class SpecialEffectsTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        engine::World::Batch batch; // wakes as a scene does, with the templates in place
        auto* host = engine::GameObject::Create("SpecialEffects");
        fx = host->AddComponent<SpecialEffects>();
        for (int i = 0; i < SpecialEffects::kEffectCount; ++i) {
            // With a template at each index, a nullptr from ShowFXOn means that the effect was
            // held back, not that its template was missing.
            auto* t = engine::GameObject::Create("Fx" + std::to_string(i), host);
            t->AddComponent<SpecialEffectSample>();
            fx->TemplateOf(static_cast<EffectName>(i)) = t;
        }
        shakes = 0;
        // Adding instead of storing makes a shake that is raised twice show up as a doubled sum.
        SpecialEffects::CamHitNoiseAdded.Subscribe([this](float s) { shakes += s; });
    }
    void TearDown() override {
        // The event is static and the handler holds this fixture's `this`. Left in place, it would
        // write to a destroyed fixture when a later test raises a shake.
        SpecialEffects::CamHitNoiseAdded.Clear();
        CombatFixture::TearDown();
    }

    SpecialEffects* fx = nullptr;
    float shakes = 0;
};

TEST_F(SpecialEffectsTest, ExplosionsNearThePlayerShakeItsCameraByInverseDistance) {
    Instrument* player = Unit(FORCE_KIND::Air, 1, {0, 0, 0}, 100, PILOT::Player);
    (void)player;
    // (effect, distance, shake)
    for (auto [effect, distance, shake] :
         {std::tuple{EffectName::ExplosionSmall, 10.0f, 0.01f}, {EffectName::ExplosionBig, 10.0f, 0.015f},
          {EffectName::ExplosionHuge, 10.0f, 0.02f}, {EffectName::ExplosionHuge, 1.0f, 0.2f},
          {EffectName::ExplosionBigPlayer, 1.0f, 0.0f}, {EffectName::SmokeBlack, 1.0f, 0.0f}}) {
        SCOPED_TRACE(static_cast<int>(effect));
        Instrument* at = Unit(FORCE_KIND::Ground, 2, {0, 0, distance});
        // Reset per case, because the handler keeps adding. The expected values are a strength
        // divided by distance: the huge explosion has 0.2, so 0.2 / 10 = 0.02 and 0.2 / 1 = 0.2.
        // The last two effects give no shake even at distance 1.
        shakes = 0;
        ASSERT_NE(fx->ShowFXOn(effect, at->transform()), nullptr);
        EXPECT_NEAR(shakes, shake, 1e-6f);
    }
}

TEST_F(SpecialEffectsTest, EachEffectLivesItsTableTime) {
    Instrument* at = Unit(FORCE_KIND::Ground, 2, {0, 0, 0});
    // (effect, lifetime)
    for (auto [effect, lifetime] : {std::tuple{EffectName::ExplosionSmall, 5.0f}, {EffectName::SmokeBlack, 10.0f}}) {
        SCOPED_TRACE(static_cast<int>(effect));
        // A handle reads empty once its object is gone, so it can still be asked after the effect
        // has ended. A raw pointer would dangle there.
        engine::Handle<engine::GameObject> copy = fx->ShowFXOn(effect, at->transform());
        ASSERT_TRUE(copy);
        EXPECT_TRUE(copy->activeSelf());
        // 5 s at 0.02 s a step is 250 steps: the copy must live after 248 and be gone after 252.
        // The margin of two steps on both sides absorbs rounding.
        StepFixed(static_cast<int>(lifetime / 0.02f) - 2);
        EXPECT_TRUE(copy);
        StepFixed(4);
        EXPECT_FALSE(copy);
    }
}

TEST_F(SpecialEffectsTest, ExplosionsDriftWithTheVelocityGivenAtSpawn) {
    Instrument* at = Unit(FORCE_KIND::Ground, 2, {0, 0, 0});
    engine::GameObject* copy = fx->ShowFXOn(EffectName::ExplosionSmall, at->transform(), {0, 0, 10});
    EXPECT_FLOAT_EQ(copy->GetComponent<SpecialEffectSample>()->Volume, 3.0f);
    // 50 steps of 0.02 s make one second, so a speed of 10 moves the copy 10 units.
    StepFixed(50);
    EXPECT_NEAR(copy->transform()->position().z, 10.0f, 1e-3f);
}

TEST_F(SpecialEffectsTest, GunHitOnAGroundUnitShowsNoSparkButStillHurts) {
    Instrument* tank = Unit(FORCE_KIND::Ground, 2, {0, 0, 0});
    Instrument* plane = Unit(FORCE_KIND::Air, 2, {0, 0, 0});
    // Both units stand at the same point on the same side, so their kind alone decides whether a
    // spark shows.
    EXPECT_EQ(fx->ShowFXOn(EffectName::TurretSpark, tank->transform()), nullptr);
    EXPECT_NE(fx->ShowFXOn(EffectName::TurretSpark, plane->transform()), nullptr);

    // With the air list empty, the bullet can't pick the plane that shares the tank's position.
    Battlefield::AIAirForces.clear();
    Battlefield::TurretCheckPerFixedUpdate = 1;
    auto* t = engine::GameObject::CreateTemplate("Bullet")->AddComponent<TurretBullet>();
    t->Speed = 0;
    // Spent bullets wait in their pool, inactive: the active objects are what is in the scene.
    auto active = [] {
        size_t n = 0;
        engine::World::ForEach([&](engine::GameObject* go) { n += go->activeInHierarchy(); });
        return n;
    };
    // Counted after the plane's spark was made, so that spark is in both counts. A new spark or a
    // bullet still active would raise the second one.
    const size_t before = active();
    engine::Handle<TurretBullet> b = t->Fire(nullptr, nullptr, kGun, 10, 0, {}, engine::Quaternion::identity, nullptr, true);
    StepFixed(1);
    EXPECT_FLOAT_EQ(tank->Hitpoint.Val(), 90.0f);
    EXPECT_FALSE(b);
    EXPECT_EQ(active(), before); // the bullet is gone and no spark came
}

TEST_F(SpecialEffectsTest, PutFXOnMovesWithTheUnit) {
    Instrument* plane = Unit(FORCE_KIND::Air, 2, {0, 0, 0});
    engine::GameObject* smoke = fx->PutFXOn(EffectName::SmokeBlack, plane->transform());
    plane->transform()->SetPosition({5, 0, 0});
    EXPECT_FLOAT_EQ(smoke->transform()->position().x, 5.0f);
}

class MuzzleFlashPlayerTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        auto* gun = engine::GameObject::Create("Gun");
        flash = gun->AddComponent<MuzzleFlashPlayer>();
        flash->FlashObject = engine::GameObject::Create("Flash", gun);
        flash->SmokeObject = engine::GameObject::Create("Smoke", gun);
        StepFrames(1);
    }
    /// Fires every 0.1 s for `seconds`, then pauses for `pause`.
    void Burst(float seconds, float pause) {
        for (float t = 0; t < seconds; t += 0.1f) {
            flash->Flash();
            StepFrames(6, 0.1 / 6);
        }
        StepSeconds(pause, 0.01);
    }
    MuzzleFlashPlayer* flash = nullptr;
};

TEST_F(MuzzleFlashPlayerTest, SmokesOnlyAfterALongBurstAndAPause) {
    // (burst seconds, pause seconds, smoke shows)
    for (auto [burst, pause, smokes] : {std::tuple{4.5f, 0.4f, false}, {4.8f, 0.4f, false}, {5.5f, 0.2f, false}, {5.5f, 0.4f, true}}) {
        SCOPED_TRACE(burst + pause);
        StepSeconds(3, 0.05); // any smoke of the last case is gone
        Burst(burst, pause);
        EXPECT_EQ(flash->SmokeObject->activeSelf(), smokes);
        EXPECT_FALSE(flash->FlashObject->activeSelf());
    }
}

class DamageEffectsTest : public CombatFixture {};

TEST_F(DamageEffectsTest, StagesShowBelowTheirFractionAndRepairStartsOver) {
    Instrument* tank = Unit(FORCE_KIND::Ground, 2, {0, 0, 0}, 100);
    auto* stages = tank->gameObject()->AddComponent<DamageEffects>();
    auto* half = engine::GameObject::Create("HalfLife", tank->gameObject());
    auto* heavy = engine::GameObject::Create("Heavy", tank->gameObject());
    half->SetActive(false);
    heavy->SetActive(false);
    stages->Stages = {{0.65f, half}, {0.35f, heavy}};

    // One blow from full to 30 % shows both at once.
    tank->ApplyDamage(nullptr, nullptr, 70, kGun);
    // Bit i of the result stands for Stages[i]: 0.3 is below both 0.65 and 0.35, so bits 0 and 1
    // are set. The second call returns 0 because it reports newly shown stages, not those already
    // showing.
    EXPECT_EQ(stages->Refresh(*tank), 0b11u);
    EXPECT_EQ(stages->Refresh(*tank), 0u);

    stages->Repair(*tank);
    EXPECT_FLOAT_EQ(tank->Hitpoint.Val(), 100.0f);
    EXPECT_FALSE(stages->Showing(0));
    EXPECT_FALSE(stages->Showing(1));
    tank->ApplyDamage(nullptr, nullptr, 40, kGun); // 60 %
    // 0.6 is below 0.65 but not below 0.35. Bit 0 is reported a second time, which proves that
    // Repair also reset the record of shown stages.
    EXPECT_EQ(stages->Refresh(*tank), 0b01u);
    EXPECT_FALSE(heavy->activeSelf());
}

} // namespace
