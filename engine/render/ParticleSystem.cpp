/*
 * Runs particle effects on the CPU, from emission to expiry. Each LateUpdate either simulates
 * fully or, in headless runs, advances only the clock. A simulation step first ages and moves the
 * living particles, then emits new ones from the rates and bursts, and last handles the end of the
 * cycle. Fractions of particles are carried between frames as debts, and the emitter's last
 * position gives its velocity and path. Play, Stop and Clear act on the whole hierarchy by calling
 * each child once without further recursion.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/GameObject.h"
#include "engine/RunOptions.h"
#include "engine/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Registry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Effects draw from their own stream: a burst of sparks never moves the simulation's sequence.
uint64_t NextSeed() { return Random::Fx().NextU64(); }
} // namespace

// Reseeds only the shared effects stream. Systems that already took their seed keep their own
// sequence.
void ParticleSystem::SeedAll(uint64_t seed) { Random::Fx().Seed(seed); }

// Copies the settings only. Living particles, clock, debts and play state start at their defaults,
// and a new seed keeps the copy from repeating the source's pattern.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Component(o), duration(o.duration), loop(o.loop), playOnAwake(o.playOnAwake), startLifetime(o.startLifetime),
      startSpeed(o.startSpeed), startSize(o.startSize), startRotation(o.startRotation),
      angularVelocity(o.angularVelocity), startColor(o.startColor), startColor2(o.startColor2),
      randomBetweenColors(o.randomBetweenColors), endColor(o.endColor), fadeIn(o.fadeIn), fadeOut(o.fadeOut),
      endSize(o.endSize), gravity(o.gravity), drag(o.drag), inheritVelocity(o.inheritVelocity),
      simulationSpace(o.simulationSpace), maxParticles(o.maxParticles), emission(o.emission), shape(o.shape),
      shapeRadius(o.shapeRadius), shapeAngle(o.shapeAngle), shapeBox(o.shapeBox), blend(o.blend),
      renderMode(o.renderMode), textureCell(o.textureCell), lengthScale(o.lengthScale), lit(o.lit),
      m_random(NextSeed()) {}

ParticleSystem::~ParticleSystem() { Registry<ParticleSystem>::Remove(this); }

void ParticleSystem::Awake() { m_random.Seed(NextSeed()); }

void ParticleSystem::OnEnable() {
    Registry<ParticleSystem>::Add(this);
    // Forgets where the system was before it was hidden. Otherwise the first step would see a
    // jump, giving a huge velocity and a trail of particles across the gap.
    m_hasLastPosition = false;
    // Effects shown again play again from the start, as on their first showing.
    if (playOnAwake) {
        m_playing = true;
        m_time = 0.0f;
        m_emitDebt = 0.0f;
        m_burstFired.assign(emission.bursts.size(), 0);
    }
}

void ParticleSystem::OnDisable() { Registry<ParticleSystem>::Remove(this); }

void ParticleSystem::Play(bool withChildren) {
    // A system already playing keeps its clock and fired bursts, so repeated calls do not restart
    // it.
    if (!m_playing) {
        m_playing = true;
        m_time = 0.0f;
        m_emitDebt = 0.0f;
        m_burstFired.assign(emission.bursts.size(), 0);
    }
    if (withChildren && gameObject())
        for (ParticleSystem* child : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
            if (child != this) child->Play(false);
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    m_playing = false;
    if (clear) m_particles.clear();
    if (withChildren && gameObject())
        for (ParticleSystem* child : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
            if (child != this) child->Stop(false, clear);
}

void ParticleSystem::Clear(bool withChildren) {
    m_particles.clear();
    if (withChildren && gameObject())
        for (ParticleSystem* child : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
            if (child != this) child->Clear(false);
}

void ParticleSystem::Restart(bool withChildren) {
    // Stop must come first: Play resets the cycle only when the system is not playing.
    Stop(withChildren, true);
    Play(withChildren);
}

void ParticleSystem::Detach(float fadeSeconds) {
    if (!gameObject()) return;
    transform()->SetParent(nullptr, true);
    emission.rateOverTime = 0.0f;
    emission.rateOverDistance = 0.0f;
    // Children stop too, but their living particles stay until the delayed destruction.
    Stop(true, false);
    Object::Destroy(gameObject(), fadeSeconds);
}

// Works even while stopped or with emission disabled; only maxParticles limits it. The particles
// inherit no emitter velocity.
void ParticleSystem::Emit(int count) {
    const Transform* t = transform();
    Vector3 origin = t ? t->position() : Vector3::zero;
    for (int i = 0; i < count; ++i) EmitOne(origin, Vector3::zero);
}

void ParticleSystem::EmitOne(const Vector3& origin, const Vector3& emitterVelocity) {
    // At the limit new particles are dropped, not queued, and old ones are not replaced.
    if (static_cast<int>(m_particles.size()) >= maxParticles) return;
    const Transform* t = transform();
    Particle p;
    Vector3 dir, offset;
    switch (shape) {
    case ParticleShape::Point:
        dir = Vector3(m_random.Range(-1.f, 1.f), m_random.Range(-1.f, 1.f), m_random.Range(-1.f, 1.f)).normalized();
        break;
    case ParticleShape::Sphere: {
        dir = Vector3(m_random.Range(-1.f, 1.f), m_random.Range(-1.f, 1.f), m_random.Range(-1.f, 1.f)).normalized();
        if (dir.sqrMagnitude() == 0) dir = Vector3::up;
        // The cube root spreads particles evenly through the volume: a draw of 0.125 lands at half
        // the radius. Without it they would crowd the centre.
        offset = dir * (shapeRadius * std::cbrt(m_random.Value01()));
        break;
    }
    case ParticleShape::Cone: {
        float a = m_random.Range(0.0f, 6.2831853f);
        // The square root does the same for a disc, where a draw of 0.25 gives half the spread.
        // The largest slope is the tangent of the half-angle.
        float spread = std::tan(shapeAngle * Mathf::Deg2Rad) * std::sqrt(m_random.Value01());
        dir = Vector3(std::cos(a) * spread, std::sin(a) * spread, 1.0f).normalized();
        float r = shapeRadius * std::sqrt(m_random.Value01());
        // Uses the same angle as the direction, so particles start on the side they fly towards
        // and the cone opens outward.
        offset = Vector3(std::cos(a) * r, std::sin(a) * r, 0.0f);
        break;
    }
    case ParticleShape::Box:
        dir = Vector3::up;
        offset = Vector3(m_random.Range(-0.5f, 0.5f) * shapeBox.x, m_random.Range(-0.5f, 0.5f) * shapeBox.y,
                         m_random.Range(-0.5f, 0.5f) * shapeBox.z);
        break;
    }
    float speed = Draw(startSpeed);
    if (worldSpace() && t) {
        Quaternion q = t->rotation();
        p.position = origin + q * offset;
        p.velocity = q * dir * speed + emitterVelocity * inheritVelocity;
    } else {
        // Local particles ignore the origin and the emitter's velocity, as their positions are
        // relative to the transform.
        p.position = offset;
        p.velocity = dir * speed;
    }
    // The floor keeps the lifetime positive even when the range gives zero or less.
    p.lifetime = std::max(0.01f, Draw(startLifetime));
    p.size = Draw(startSize);
    p.rotation = Draw(startRotation);
    p.angularVelocity = Draw(angularVelocity);
    p.color = randomBetweenColors ? Color::Lerp(startColor, startColor2, m_random.Value01()) : startColor;
    m_particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // Nothing moves while time stands still, and the division by dt below stays valid.
    if (dt <= 0.0f) return;
    const Transform* t = transform();
    Vector3 pos = t ? t->position() : Vector3::zero;
    Vector3 prev = m_hasLastPosition ? m_lastPosition : pos;
    Vector3 emitterVelocity = (pos - prev) / dt;

    // Age and move what is alive.
    const float damp = std::max(0.0f, 1.0f - drag * dt);
    size_t keep = 0;
    for (size_t i = 0; i < m_particles.size(); ++i) {
        Particle p = m_particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity.y -= gravity * dt;
        p.velocity = p.velocity * damp;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        // Survivors are packed towards the front in their old order; keep never passes i, so no
        // unread particle is overwritten.
        m_particles[keep++] = p;
    }
    m_particles.resize(keep);

    if (m_playing) {
        m_time += dt;
        if (emission.enabled) {
            // Over time, spread along the path the emitter took this frame.
            m_emitDebt += emission.rateOverTime * dt;
            // Only whole particles are emitted and the rest carries over. At 10 per second and
            // 0.016 s frames, the debt reaches 1.12 on the seventh frame, emits one and keeps
            // 0.12.
            int n = static_cast<int>(m_emitDebt);
            m_emitDebt -= static_cast<float>(n);
            if (emission.rateOverDistance > 0.0f) {
                m_distanceDebt += Vector3::Distance(pos, prev) * emission.rateOverDistance;
                int d = static_cast<int>(m_distanceDebt);
                m_distanceDebt -= static_cast<float>(d);
                n += d;
            }
            for (int i = 0; i < n; ++i) {
                // Four particles land at 0.25, 0.5, 0.75 and 1 of the path. The start is left out
                // because the previous step ended there.
                float f = n > 1 ? static_cast<float>(i + 1) / static_cast<float>(n) : 1.0f;
                EmitOne(Vector3::Lerp(prev, pos, f), emitterVelocity);
            }
            // Bursts may be added or removed while playing; a changed count makes them all count
            // as unfired.
            if (m_burstFired.size() != emission.bursts.size()) m_burstFired.assign(emission.bursts.size(), 0);
            for (size_t b = 0; b < emission.bursts.size(); ++b) {
                const ParticleBurst& burst = emission.bursts[b];
                // A loop, since one long frame can cover several repeats. With time 0, interval
                // 0.01 and 3 cycles, a first step of 0.016 s fires two and leaves the third for
                // later.
                while (m_burstFired[b] < burst.cycles &&
                       burst.time + burst.interval * static_cast<float>(m_burstFired[b]) <= m_time) {
                    for (int i = 0; i < burst.count; ++i) EmitOne(pos, emitterVelocity);
                    ++m_burstFired[b];
                }
            }
        }
        if (m_time >= duration) {
            if (loop) {
                // Bursts due before the end have fired by now, so wrapping loses none. The
                // overshoot is kept: 5.01 s of a 5 s cycle becomes 0.01. The minimum avoids a
                // remainder by zero.
                m_time = std::fmod(m_time, std::max(duration, 1e-3f));
                m_burstFired.assign(emission.bursts.size(), 0);
            } else {
                m_playing = false;
            }
        }
    }
    // Recorded even while stopped, so a later Play starts from the current place and not from
    // where emission ended.
    m_lastPosition = pos;
    m_hasLastPosition = true;
}

void ParticleSystem::AdvanceCycle(float dt) {
    // Drops particles made by a direct Emit call too, so isAlive follows the playing state alone.
    m_particles.clear();
    if (!m_playing || dt <= 0.0f) return;
    m_time += dt;
    if (m_time < duration) return;
    if (loop) m_time = std::fmod(m_time, std::max(duration, 1e-3f));
    else m_playing = false;
}

void ParticleSystem::LateUpdate() {
    // Only the renderer reads the particles: with nothing drawn, the system keeps its
    // cycle (playing, time, end) and makes no particles.
    if (RunOptions::headless) AdvanceCycle(Time::deltaTime);
    else Simulate(Time::deltaTime);
}

} // namespace engine
