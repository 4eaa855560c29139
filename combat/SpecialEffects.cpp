/*
 * Spawns the short-lived combat effects by copying hidden template objects. Awake registers the
 * instance in Me and hides the templates. ShowFXOn then finds the template, works out position and
 * rotation, hands drift and volume to the copy, raises the camera shake, and schedules the copy's
 * removal. PutFXOn is the same path with the copy attached to the unit at the end. The random
 * draws here come from combat::FxRandom, so a changed number or order of draws shifts what later
 * effects get.
 */
#include "combat/SpecialEffects.h"

#include "combat/Battlefield.h"
#include "combat/CombatEffects.h"
#include "combat/FxRandom.h"
#include "combat/Instrument.h"
#include "engine/GameObject.h"

#include <algorithm>

namespace {

// RuleOf indexes this table by the enum's numeric value, so the rows must stay in the order of
// EffectName. ExplosionBig is 3 and gets the fourth row: 10 seconds of life and a shake of 0.15.
constexpr std::array<SpecialEffects::Rule, SpecialEffects::kEffectCount> kRules{{
    {1.0f, 0.0f},   // TurretSpark
    {10.0f, 0.0f},  // SmokeBlack
    {5.0f, 0.1f},   // ExplosionSmall
    {10.0f, 0.15f}, // ExplosionBig
    {10.0f, 0.2f},  // ExplosionHuge
    {5.0f, 0.0f},   // ExplosionSmallPlayer
    {10.0f, 0.0f},  // ExplosionBigPlayer
    {5.0f, 0.0f},   // Flare
}};

// An explosion right on the fighter would shake it without bound.
constexpr float kMinShakeDistance = 0.1f;

float VolumeOf(EffectName effect) {
    switch (effect) {
    case EffectName::TurretSpark: {
        // The integer Range includes its upper end, as the index draw in ShowFXOn relies on. Of
        // the five values 0 to 4 only 0 gives a sound, so most sparks are silent. The second draw
        // happens only for an audible one.
        engine::RandomSource& fx = combat::FxRandom();
        return fx.Range(0, 4) != 0 ? 0.0f : fx.Range(0.1f, 0.5f);
    }
    case EffectName::SmokeBlack: return 1;
    case EffectName::ExplosionSmall: return 3;
    case EffectName::ExplosionBig:
    case EffectName::ExplosionHuge: return 4;
    case EffectName::ExplosionSmallPlayer:
    case EffectName::ExplosionBigPlayer: return 1;
    case EffectName::Flare: return 2;
    }
    return 1;
}

// An aircraft without a pilot still counts as an AI one, unless it is the local player's. The unit
// must not be null; ShowFXOn checks that first.
bool IsAIAircraft(const engine::Transform* unit) {
    const Instrument* ins = unit->gameObject()->GetComponent<Instrument>();
    return ins && ins->Kind == FORCE_KIND::Air && !Battlefield::IsLocalPlayer(ins) &&
           !(ins->MyPilot && ins->MyPilot->PilotMode == PILOT::Player);
}

} // namespace

const SpecialEffects::Rule& SpecialEffects::RuleOf(EffectName effect) {
    return kRules[static_cast<size_t>(effect)];
}

engine::Handle<engine::GameObject>& SpecialEffects::TemplateOf(EffectName effect) {
    switch (effect) {
    case EffectName::TurretSpark: return TurretSpark;
    case EffectName::SmokeBlack: return SmokeBlack;
    case EffectName::ExplosionSmall: return ExplosionSmall;
    case EffectName::ExplosionBig: return ExplosionBig;
    case EffectName::ExplosionHuge: return ExplosionHuge;
    case EffectName::ExplosionSmallPlayer: return ExplosionSmallPlayer;
    case EffectName::ExplosionBigPlayer: return ExplosionBigPlayer;
    case EffectName::Flare: return Flare;
    }
    // Reached only by a value outside the enum.
    return Flare;
}

void SpecialEffects::Awake() {
    Me = this;
    for (int i = 0; i < kEffectCount; ++i)
        if (engine::GameObject* t = TemplateOf(static_cast<EffectName>(i)).Get()) t->SetActive(false);
}

void SpecialEffects::OnDestroy() {
    // A newer instance may have taken over Me by now, and its registration must survive the end of
    // this one.
    if (Me == this) Me = nullptr;
}

engine::GameObject* SpecialEffects::ShowFXOn(EffectName effect, engine::Transform* unit,
                                             const engine::Vector3& velocity) {
    engine::GameObject* source = TemplateOf(effect).Get();
    // A missing template or unit ends the call before any random number is drawn.
    if (!source || !unit) return nullptr;

    engine::Vector3 position = unit->position();
    engine::Quaternion rotation = engine::Quaternion::identity;
    if (effect == EffectName::TurretSpark) {
        if (!IsAIAircraft(unit)) return nullptr;
        engine::RandomSource& fx = combat::FxRandom();
        if (const auto* sparks = unit->gameObject()->GetComponent<SparkPositions>();
            sparks && !sparks->Positions.empty()) {
            // The upper end is included, hence the minus one. If the chosen point no longer
            // exists, the spark stays at the unit's own position.
            const int pick = fx.Range(0, static_cast<int>(sparks->Positions.size()) - 1);
            if (engine::Transform* at = sparks->Positions[static_cast<size_t>(pick)].Get()) position = at->position();
        }
        // Three separate statements fix the draw order as x, y, z; as arguments of a single call
        // they could be evaluated in any order.
        const float x = static_cast<float>(fx.Range(-180, 179));
        const float y = static_cast<float>(fx.Range(-180, 179));
        const float z = static_cast<float>(fx.Range(-180, 179));
        rotation = engine::Quaternion::Euler(x, y, z);
    } else if (effect == EffectName::Flare) {
        rotation = engine::Quaternion::Euler(engine::Vector3::down);
    }

    engine::GameObject* copy = engine::Instantiate(source);
    copy->transform()->SetPositionAndRotation(position, rotation);
    if (auto* sample = copy->GetComponent<SpecialEffectSample>()) {
        sample->Velocity = velocity;
        sample->Volume = VolumeOf(effect);
    }

    const Rule& rule = RuleOf(effect);
    if (rule.shake > 0) {
        if (const Instrument* player = Battlefield::LocalPlayer.Get()) {
            // Shake falls off with distance: ExplosionHuge (0.2) at 40 units adds 0.005, and at
            // 0.1 units or less it stops growing at 2.
            const float distance =
                std::max(kMinShakeDistance, engine::Vector3::Distance(player->transform()->position(), position));
            CamHitNoiseAdded.Raise(rule.shake / distance);
        }
    }
    // Activation comes after placement, drift and volume are set, so the effect doesn't start with
    // the template's values.
    copy->SetActive(true);
    // The returned pointer is good only until this delayed removal.
    engine::Object::Destroy(copy, rule.lifetime);
    return copy;
}

engine::GameObject* SpecialEffects::PutFXOn(EffectName effect, engine::Transform* unit) {
    engine::GameObject* copy = ShowFXOn(effect, unit);
    if (copy) copy->transform()->SetParent(unit, true);
    return copy;
}
