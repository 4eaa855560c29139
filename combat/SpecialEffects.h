#pragma once
// The one place that spawns short-lived combat effects: copies of hidden
// templates placed at a unit, drifting with a given velocity, removed after a
// fixed time. Big explosions near the player shake the player's camera. Effects
// only follow the fight; their random draws come from the effects' own stream.
#include "combat/CombatEvent.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/Vector3.h"

#include <array>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class SpecialEffects : public engine::Component {
public:
    enum class EffectName {
        TurretSpark = 0,
        SmokeBlack = 1,
        ExplosionSmall = 2,
        ExplosionBig = 3,
        ExplosionHuge = 4,
        ExplosionSmallPlayer = 5,
        ExplosionBigPlayer = 6,
        Flare = 7,
    };
    static constexpr int kEffectCount = 8;

    /// How one effect is spawned.
    struct Rule {
        float lifetime;
        /// Camera shake per unit of inverse distance to the player's fighter (0: none).
        float shake;
    };
    static const Rule& RuleOf(EffectName effect);

    static inline SpecialEffects* Me = nullptr;

    /// Camera shake to add to the player's hit noise; the player camera listens.
    static inline CombatEvent<float> CamHitNoiseAdded;

    // The templates, hidden at creation; one per effect, by the effect's name.
    engine::Handle<engine::GameObject> TurretSpark;
    engine::Handle<engine::GameObject> SmokeBlack;
    engine::Handle<engine::GameObject> ExplosionSmall;
    engine::Handle<engine::GameObject> ExplosionBig;
    engine::Handle<engine::GameObject> ExplosionHuge;
    engine::Handle<engine::GameObject> ExplosionSmallPlayer;
    engine::Handle<engine::GameObject> ExplosionBigPlayer;
    engine::Handle<engine::GameObject> Flare;

    /// Spawns one effect at the unit and gives it back (nothing for a spark on a unit that is not an AI aircraft).
    engine::GameObject* ShowFXOn(EffectName effect, engine::Transform* unit, const engine::Vector3& velocity);
    engine::GameObject* ShowFXOn(EffectName effect, engine::Transform* unit) {
        return ShowFXOn(effect, unit, engine::Vector3::zero);
    }
    /// Spawns with no drift and attaches the effect to the unit, so it moves with it.
    engine::GameObject* PutFXOn(EffectName effect, engine::Transform* unit);

    /// The template field of an effect.
    engine::Handle<engine::GameObject>& TemplateOf(EffectName effect);

    void Awake() override;
    void OnDestroy() override;
};

using EffectName = SpecialEffects::EffectName;

/// The points on an AI aircraft where gun sparks may show.
class SparkPositions : public engine::Component {
public:
    std::vector<engine::Handle<engine::Transform>> Positions;
};
