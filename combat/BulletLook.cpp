// The sound of a shot: follows the bullet, never changes it.
#include "combat/FxRandom.h"
#include "combat/TurretBullet.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"

void TurretBullet::LookFired() {
    auto* source = GetComponent<engine::AudioSource>();
    if (!source || !source->isActiveAndEnabled()) return;
    source->pitch = combat::FxRandom().Range(0.9f, 1.1f);
    source->Play();
}
