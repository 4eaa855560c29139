/*
 * Plays the same short fight three times and compares the results as text. Fight resets the engine
 * and battlefield, seeds the random generator, then records a wobbling missile's position after
 * each step and the target's final hit points. Two bare runs must match, and so must a run with
 * visual effects present.
 */
#include "combat/AbstractMissile.h"
#include "combat/CombatEffects.h"
#include "combat/SpecialEffects.h"
#include "combat/TurretBullet.h"
#include "engine/Random.h"
#include "tests/combat/CombatFixture.h"

#include <string>

namespace {

using namespace combat_testing;
using engine::Vector3;

class CombatDeterminismTest : public CombatFixture {
protected:
    /// A short fight with wobbling missiles and gun hits; gives back the course of the missiles and the hit points.
    std::string Fight(bool withEffects) {
        testing_support::ResetEngine();
        Battlefield::Reset();
        // Seeded after the reset and before anything is created, so each run draws from the same
        // start. An effect drawing from this generator would shift the missile's later draws and
        // change the course.
        engine::Random::Seed(42);
        if (withEffects) {
            engine::World::Batch batch;
            auto* host = engine::GameObject::Create("SpecialEffects");
            auto* fx = host->AddComponent<SpecialEffects>();
            for (int i = 0; i < SpecialEffects::kEffectCount; ++i) {
                auto* t = engine::GameObject::Create("Fx", host);
                t->AddComponent<SpecialEffectSample>();
                fx->TemplateOf(static_cast<EffectName>(i)) = t;
            }
        }
        Instrument* shooter = Unit(FORCE_KIND::Air, 1, {0, 50, 0}, 100);
        // A million hit points keep the target alive: 60 gun hits of 10 take at most 600.
        Instrument* target = Unit(FORCE_KIND::Air, 2, {0, 50, 30}, 1e6f);
        auto* gun = engine::GameObject::CreateTemplate("Bullet")->AddComponent<TurretBullet>();
        gun->Speed = 0;
        auto* go = engine::GameObject::Create("Missile");
        go->transform()->SetPosition({0, 50, 0});
        auto* m = go->AddComponent<AbstractMissile>();
        m->MisAlignAmount = 40;
        m->Gravity = 0;
        // The 60 steps last 1.2 s, so the missile is still there whenever its position is read
        // through the plain pointer.
        m->Lifetime = 3;
        m->FireMissile(shooter->MyPilot, shooter, 1, 20, 0, nullptr, nullptr, kMissile);
        std::string course;
        for (int i = 0; i < 60; ++i) {
            gun->Fire(shooter->MyPilot, shooter, kGun, 1, 0, target->transform()->position(),
                      engine::Quaternion::identity, nullptr, true);
            StepFixed(1);
            const Vector3 p = go->transform()->position();
            // std::to_string writes six decimals, so runs are compared to that precision.
            course += std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + ";";
        }
        return course + std::to_string(target->Hitpoint.Val());
    }
};

TEST_F(CombatDeterminismTest, SameSeedSameFightAndEffectsNeverChangeIt) {
    const std::string bare = Fight(false);
    EXPECT_EQ(Fight(false), bare);
    EXPECT_EQ(Fight(true), bare);
}

} // namespace
