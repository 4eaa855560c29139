#pragma once
// Particle systems: emission over time and over distance, bursts, a shape to
// emit from, and per-particle life with colour and size easing towards their
// end values. Simulation runs in LateUpdate on game time, after everything has
// moved, with the system's own random source, so effects never disturb the
// game's random sequence. Headless runs keep only the cycle, not the particles. The renderer draws the particles as camera-facing
// quads from one texture atlas (cells: 0 soft puff, 1 spark, 2 flash star, 3 streak).
#include "engine/Component.h"
#include "engine/Random.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

enum class ParticleShape { Point, Sphere, Cone, Box };
enum class ParticleSpace { Local, World };
enum class ParticleBlend { Additive, Alpha };
enum class ParticleRenderMode { Billboard, Stretched };

/// A range to draw from uniformly (min == max for a constant).
struct MinMax {
    float min = 0.0f;
    float max = 0.0f;
    constexpr MinMax() = default;
    constexpr MinMax(float v) : min(v), max(v) {}
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
};

struct Particle {
    Vector3 position; ///< in the system's simulation space
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    float rotation = 0.0f;
    float angularVelocity = 0.0f;
    Color color;
};

struct ParticleBurst {
    float time = 0.0f; ///< seconds into the cycle
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
};

struct ParticleEmission {
    bool enabled = true;
    /// Particles per second while playing.
    float rateOverTime = 10.0f;
    /// Particles per world unit the emitter moves (smoke trails).
    float rateOverDistance = 0.0f;
    std::vector<ParticleBurst> bursts;
};

class ParticleSystem : public Component {
public:
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    // Main module.
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    MinMax startLifetime{1.0f};
    MinMax startSpeed{5.0f};
    MinMax startSize{1.0f};
    MinMax startRotation{0.0f, 360.0f};
    MinMax angularVelocity{0.0f};
    /// Each particle starts between startColor and startColor2 (the same colour when unset).
    Color startColor = Color::white;
    Color startColor2 = Color::white;
    bool randomBetweenColors = false;
    /// Multiplies the colour over the life (alpha included; alpha also fades in and out below).
    Color endColor = Color::white;
    /// Fraction of the life to fade in from 0 alpha and to fade out at the end.
    float fadeIn = 0.0f;
    float fadeOut = 0.3f;
    /// Size at the end of the life, as a multiple of the start size.
    float endSize = 1.0f;
    /// Units per second squared downward (negative rises, as hot smoke does).
    float gravity = 0.0f;
    /// Fraction of speed lost per second.
    float drag = 0.0f;
    /// Fraction of the emitter's own velocity the particles inherit (world space only).
    float inheritVelocity = 0.0f;
    ParticleSpace simulationSpace = ParticleSpace::World;
    int maxParticles = 500;

    ParticleEmission emission;

    // Shape module.
    ParticleShape shape = ParticleShape::Sphere;
    float shapeRadius = 0.5f;
    /// Half-angle of the cone in degrees (cones emit along the transform's forward).
    float shapeAngle = 25.0f;
    Vector3 shapeBox{1.0f, 1.0f, 1.0f};

    // Renderer module.
    ParticleBlend blend = ParticleBlend::Additive;
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    /// Atlas cell (0 puff, 1 spark, 2 star, 3 streak).
    int textureCell = 0;
    /// Stretched mode: length per unit of speed.
    float lengthScale = 0.05f;
    /// Brighter at night: lit effects glow against a dark sky.
    bool lit = true;

    // Control.
    void Play(bool withChildren = true);
    /// Stops emitting; the particles alive live on (or vanish at once with `clear`).
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    /// Clear, then Play from the start of the cycle.
    void Restart(bool withChildren = true);
    /// Advances the system by `seconds` (LateUpdate calls it with the frame time).
    void Simulate(float seconds);
    /// Emits `count` particles at once.
    void Emit(int count);
    /// Leaves the parent (keeping the world pose), stops emitting, and removes the
    /// object `fadeSeconds` later, so the particles alive fade out where they are.
    void Detach(float fadeSeconds);

    bool isPlaying() const { return m_playing; }
    bool isEmitting() const { return m_playing && emission.enabled; }
    bool isStopped() const { return !m_playing && m_particles.empty(); }
    bool isAlive() const { return m_playing || !m_particles.empty(); }
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    /// Seconds into the current cycle.
    float time() const { return m_time; }
    const std::vector<Particle>& particles() const { return m_particles; }
    /// Where the particles' positions live: world, or the system's transform.
    bool worldSpace() const { return simulationSpace == ParticleSpace::World; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    /// Seeds the sequence of the next systems to be created (tests).
    static void SeedAll(uint64_t seed);

private:
    void EmitOne(const Vector3& origin, const Vector3& emitterVelocity);
    /// The cycle's clock without particles (headless runs).
    void AdvanceCycle(float seconds);
    float Draw(const MinMax& r) { return r.min == r.max ? r.min : m_random.Range(r.min, r.max); }

    std::vector<Particle> m_particles;
    RandomSource m_random;
    bool m_playing = false;
    float m_time = 0.0f;
    float m_emitDebt = 0.0f;
    float m_distanceDebt = 0.0f;
    std::vector<int> m_burstFired;
    Vector3 m_lastPosition;
    bool m_hasLastPosition = false;
};

} // namespace engine
