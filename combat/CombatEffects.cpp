/*
 * Drives what a fight shows and sounds like: effects that drift and play a sound, flashes and
 * impacts that time themselves out, the camera wobble and a unit's damage stages. Effects meant to
 * be shown repeatedly restart their timer in `OnEnable`, while an explosion counts once from
 * `Start` and is destroyed. For the player's gun, `Flash` shows the flash and restarts a timer,
 * from which `Update` ends the flash and works out smoke and barrel glow.
 */
#include "combat/CombatEffects.h"

#include "combat/Battlefield.h"
#include "combat/FxRandom.h"
#include "combat/Instrument.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/TrailRenderer.h"

void SpecialEffectSample::Start() {
    auto* source = GetComponent<engine::AudioSource>();
    if (!source) return;
    engine::RandomSource& fx = combat::FxRandom();
    // A failed draw does not mean silence: the source then plays the clip it already holds.
    if (!Clips.empty() && fx.Value01() < SoundProbabality)
        source->clip = Clips[static_cast<size_t>(fx.Range(0, static_cast<int>(Clips.size()) - 1))];
    source->pitch = fx.Range(0.9f, 1.1f);
    source->volume = Volume;
    source->Play();
}

void SpecialEffectSample::FixedUpdate() {
    engine::Transform* t = transform();
    t->SetPosition(t->position() + Velocity * engine::Time::fixedDeltaTime);
}

void ImpactEffect::OnEnable() { StartCoroutine(HideLater(LifeTime)); }

engine::Routine ImpactEffect::HideLater(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    gameObject()->SetActive(false);
}

void ExplosionEffect::Start() { engine::Object::Destroy(gameObject(), LifeTime); }

void DisableLater::Update() {
    m_left -= engine::Time::deltaTime;
    if (m_left < 0) gameObject()->SetActive(false);
}

void MuzzleFlashBot::OnEnable() {
    m_shown = 0;
    engine::RandomSource& fx = combat::FxRandom();
    transform()->Rotate(engine::Vector3(0, 0, static_cast<float>(fx.Range(0, 359))), engine::Space::Self);
    // About one flash in five leaves a puff. It is a copy with its own one-second life, because
    // this object hides itself after `FlashLifeTime`.
    if (fx.Value01() < 0.2f) {
        if (engine::GameObject* smoke = SmokeObj.Get()) {
            engine::GameObject* puff = engine::Instantiate(smoke);
            puff->transform()->SetPositionAndRotation(smoke->transform()->position(), smoke->transform()->rotation());
            puff->SetActive(true);
            engine::Object::Destroy(puff, 1.0f);
        }
    }
}

void MuzzleFlashBot::Update() {
    m_shown += engine::Time::deltaTime;
    if (m_shown > FlashLifeTime) gameObject()->SetActive(false);
}

void MuzzleFlashPlayer::Start() {
    if (auto* f = FlashObject.Get()) f->SetActive(false);
    if (auto* s = SmokeObject.Get()) s->SetActive(false);
    // Counts as 100 seconds since the last shot, past the flash and the two-second glow, so
    // neither shows before the first `Flash`.
    m_timer = 100;
}

void MuzzleFlashPlayer::Flash() {
    engine::RandomSource& fx = combat::FxRandom();
    m_timer = 0;
    m_flashDuration = fx.Range(0.05f, 0.07f);
    if (auto* f = FlashObject.Get()) {
        f->SetActive(true);
        f->transform()->Rotate(engine::Vector3(0, 0, static_cast<float>(fx.Range(0, 359))), engine::Space::Self);
    }
    if (auto* s = SmokeObject.Get()) s->SetActive(false);
    // Only the first shot of a burst stamps its start; shots that come before `Update` sees a
    // pause longer than `SmokeDelay` extend the same burst.
    if (!m_rapidFiring) {
        m_burstStart = engine::Time::time;
        m_rapidFiring = true;
    }
}

void MuzzleFlashPlayer::Update() {
    m_timer += engine::Time::deltaTime;
    if (m_timer > m_flashDuration)
        if (auto* f = FlashObject.Get()) f->SetActive(false);
    if (m_rapidFiring && m_timer > SmokeDelay) {
        // The burst is measured up to its last shot, not to the end of the pause.
        const double burst = engine::Time::time - m_timer - m_burstStart;
        // With the default values, shots from second 10 to second 16 and the pause noticed at
        // 16.31 give 16.31 - 0.31 - 10 = 6, which is above 5, so the barrel smokes.
        if (burst > RapidFiringDuration)
            if (auto* s = SmokeObject.Get()) s->SetActive(true);
        m_rapidFiring = false;
    }
    if (m_timer > SmokeDelay + 2)
        if (auto* s = SmokeObject.Get()) s->SetActive(false);
    if (m_timer <= 2 && GunMaterial)
        GunMaterial->SetFloat("_FlashDns",
                              GraphIntensityMultiplier * LightCurve.Evaluate(m_timer / GraphTimeMultiplier));
}

void CameraShake::LateUpdate() {
    const float t = static_cast<float>(engine::Time::time);
    const float tr = t * curvProp.x;
    // Turns and shifts add to the current pose, so something must place the object anew each
    // frame, or the wobble would pile up.
    transform()->Rotate(engine::Vector3(curvX.Evaluate(tr), curvY.Evaluate(tr), 0) * curvProp.y, engine::Space::Self);
    const float tp = t * curvPropPos.x;
    transform()->Translate(engine::Vector3(curvPosX.Evaluate(tp), curvPosY.Evaluate(tp), 0) * curvPropPos.y,
                           engine::Space::Self);
}

void ClearTrails(engine::GameObject* model) {
    if (!model) return;
    for (engine::TrailRenderer* trail : model->GetComponentsInChildren<engine::TrailRenderer>(true)) trail->Clear();
}

void ResetTrail::OnStateEnter(engine::Animator& /*animator*/, const std::string& /*state*/) {
    if (Instrument* player = Battlefield::LocalPlayer.Get()) ClearTrails(player->gameObject());
}

unsigned DamageEffects::Refresh(const Instrument& unit) {
    const float fraction = unit.HitpointFraction();
    unsigned shownNow = 0;
    for (size_t i = 0; i < Stages.size(); ++i) {
        engine::GameObject* show = Stages[i].Show.Get();
        // A stage already showing is skipped, so its bit is set only on the call that reveals it.
        // With stages at 0.5 and 0.25, a drop from 0.6 to 0.2 returns 3 and the next call returns
        // 0. Nothing is hidden here when hit points rise again.
        if (!show || fraction >= Stages[i].Below || show->activeSelf()) continue;
        show->SetActive(true);
        shownNow |= 1u << i;
    }
    return shownNow;
}

bool DamageEffects::Showing(size_t i) const {
    if (i >= Stages.size()) return false;
    const engine::GameObject* show = Stages[i].Show.Get();
    return show && show->activeSelf();
}

void DamageEffects::HideAll() {
    for (Stage& stage : Stages)
        if (engine::GameObject* show = stage.Show.Get()) show->SetActive(false);
}

void DamageEffects::Repair(Instrument& unit) {
    unit.Hitpoint = unit.MyAIProps.MaxHitpoint;
    // Stages left active would be skipped by `Refresh` and never reported as crossed again.
    HideAll();
}
