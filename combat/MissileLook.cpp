// The looks of a missile: which model shows, the exhaust and the sounds. They
// follow the flight and never change it; random pitches use the effects' stream.
#include "combat/AbstractMissile.h"
#include "combat/Battlefield.h"
#include "combat/FxRandom.h"
#include "combat/Instrument.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"

namespace {

void ShowOnly(const std::vector<engine::Handle<engine::GameObject>>& models, int index, bool show) {
    if (index < 0 || index >= static_cast<int>(models.size())) return;
    if (engine::GameObject* m = models[static_cast<size_t>(index)].Get()) m->SetActive(show);
}

// The smoke trail thins out on low quality and thickens on high.
float QualityFactor() { return 1.0f + (static_cast<float>(engine::Screen::qualityLevel) - 1.0f) * 0.5f; }

} // namespace

void AbstractMissile::LookFired() {
    ShowOnly(MissileModelsNear, MissileID, true);
    if (AudBeep && GoalBody) {
        AudBeep->Play();
    } else if (AudRelease && Battlefield::IsLocalPlayer(SenderInstrument.Get())) {
        AudRelease->Play();
    }
    if (engine::ParticleSystem* smoke = EffSmoke.Get()) {
        if (!m_lookRateSet) {
            m_lookBaseRate = smoke->emission.rateOverTime;
            m_lookBaseDistanceRate = smoke->emission.rateOverDistance;
            m_lookRateSet = true;
        }
        smoke->emission.rateOverTime = m_lookBaseRate * QualityFactor();
        smoke->emission.rateOverDistance = m_lookBaseDistanceRate * QualityFactor();
    }
}

void AbstractMissile::LookOnline() {
    if (engine::ParticleSystem* smoke = EffSmoke.Get()) {
        smoke->gameObject()->SetActive(true);
        smoke->Play();
    }
    if (engine::ParticleSystem* light = EffLight.Get()) {
        light->gameObject()->SetActive(true);
        light->Play();
    }
    if (engine::AudioSource* main = AudMain.Get()) {
        main->pitch = combat::FxRandom().Range(0.5f, 1.5f);
        main->Play();
    }
    ShowOnly(MissileModelsNear, MissileID, false);
    ShowOnly(MissileModelsFar, MissileID, true);
}

void AbstractMissile::LookGone() {
    // The trail outlives the missile and fades where it was left.
    if (engine::ParticleSystem* smoke = EffSmoke.Get()) {
        smoke->emission.rateOverTime = 0;
        smoke->emission.rateOverDistance = 0;
        smoke->Detach(5.0f);
    }
}
