#pragma once
// The sun (one directional light shines along its transform's forward) and the
// scene-wide look: ambient light, fog and the sky. A level sets these from its
// weather; the renderer reads them every frame.
#include "engine/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture2D.h"

namespace engine {

enum class LightType { Directional, Point };

class Light : public Component {
public:
    Light() = default;
    Light(const Light& other) = default;
    ~Light() override;

    LightType type = LightType::Directional;
    Color color = Color::white;
    float intensity = 1.0f;
    /// Point lights only.
    float range = 10.0f;

    /// The first enabled directional light (the sun or the moon), or nullptr.
    static Light* Sun();

    void OnEnable() override;
    void OnDisable() override;
};

enum class FogMode { Linear, Exponential, ExponentialSquared };

/// Scene-wide lighting, fog and sky.
class RenderSettings {
public:
    static inline Color ambientLight{0.45f, 0.5f, 0.58f, 1.0f};
    static inline bool fog = true;
    static inline FogMode fogMode = FogMode::Linear;
    static inline Color fogColor{0.72f, 0.8f, 0.88f, 1.0f};
    static inline float fogDensity = 0.0005f;
    static inline float fogStartDistance = 600.0f;
    static inline float fogEndDistance = 4500.0f;
    /// Sky gradient: straight up, at the horizon, and below it.
    static inline Color skyZenith{0.2f, 0.42f, 0.78f, 1.0f};
    static inline Color skyHorizon{0.72f, 0.82f, 0.92f, 1.0f};
    static inline Color skyGround{0.45f, 0.5f, 0.52f, 1.0f};
    /// Clouds, stars and moon painted over the gradient (longitude by latitude; may be empty).
    static inline TexturePtr skyTexture;
    /// Whether the sky texture is lit by the sun (clouds) or shines by itself (stars).
    static inline bool skyTextureLit = true;
    /// Brightness of the sun's disc and glow in the sky (0 hides it).
    static inline float sunDisc = 1.0f;
    /// Colour added by lit effects at night (multiplies additive particles).
    static inline float effectBoost = 1.0f;
    /// Effects also fade where they meet models, from a copy of the scene's depth (costly
    /// without a GPU of its own; they always fade into the terrain).
    static inline bool softParticles = false;

    static void Reset();
};

} // namespace engine
