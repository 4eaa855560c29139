/*
 * Keeps enabled lights in a shared registry that Sun() searches for the first active directional
 * one, and restores the scene-wide look on request.
 */
#include "engine/render/Light.h"

#include "engine/render/Registry.h"

namespace engine {

Light::~Light() { Registry<Light>::Remove(this); }
void Light::OnEnable() { Registry<Light>::Add(this); }
void Light::OnDisable() { Registry<Light>::Remove(this); }

Light* Light::Sun() {
    for (Light* l : Registry<Light>::All())
        if (l->type == LightType::Directional && l->isActiveAndEnabled()) return l;
    return nullptr;
}

// These values repeat the initialisers in the header, so change both together, or a reset scene
// will differ from a freshly started one.
void RenderSettings::Reset() {
    ambientLight = Color(0.45f, 0.5f, 0.58f, 1.0f);
    fog = true;
    fogMode = FogMode::Linear;
    fogColor = Color(0.72f, 0.8f, 0.88f, 1.0f);
    fogDensity = 0.0005f;
    fogStartDistance = 600.0f;
    fogEndDistance = 4500.0f;
    skyZenith = Color(0.2f, 0.42f, 0.78f, 1.0f);
    skyHorizon = Color(0.72f, 0.82f, 0.92f, 1.0f);
    skyGround = Color(0.45f, 0.5f, 0.52f, 1.0f);
    skyTexture.reset();
    skyTextureLit = true;
    sunDisc = 1.0f;
    effectBoost = 1.0f;
    softParticles = false;
}

} // namespace engine
