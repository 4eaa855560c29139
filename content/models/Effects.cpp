/*
 * Assembles the game's visual effects from particle systems, with small glowing meshes for muzzle
 * flash, afterburner and tracer. BuildEffect creates a root named after the kind and fills it in
 * one switch, with the five explosions sharing a single scaled recipe. OneShot and Burst prepare
 * the effects that fire once, while continuous ones set an emission rate instead. The mesh
 * builders finish their mesh first and then edit its vertex colours, because the fades depend on
 * where the vertices ended up.
 */
#include "content/models/Effects.h"

#include "content/models/Library.h"
#include "content/models/MeshKit.h"

#include "engine/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

#include <cmath>

namespace content {

using engine::Color;
using engine::GameObject;
using engine::ParticleBlend;
using engine::ParticleSystem;

namespace {

// Puts each layer on a child object of its own, so that one effect can combine systems with
// different settings.
ParticleSystem* System(GameObject* parent, const char* name) {
    GameObject* go = GameObject::Create(name, parent);
    return go->AddComponent<ParticleSystem>();
}

// With the rate at zero nothing appears until a burst is added, so each use is followed by Burst
// or by a direct setting of the bursts.
void OneShot(ParticleSystem* ps, float duration) {
    ps->loop = false;
    ps->duration = duration;
    ps->emission.rateOverTime = 0.0f;
}

// Adds to the bursts already there, so repeated calls build a sequence. The time must lie within
// the duration given to OneShot.
void Burst(ParticleSystem* ps, int count, float at = 0.0f) { ps->emission.bursts.push_back({at, count, 1, 0.01f}); }

// The factor k scales the whole blast. Sizes and the spawn radius grow in proportion to it, but
// particle counts only with its root, which limits the cost of big blasts. Without smoke there are
// three layers instead of four.
GameObject* Explosion(GameObject* root, float k, bool smoke) {
    auto* flash = System(root, "Flash");
    OneShot(flash, 0.3f);
    Burst(flash, 2);
    flash->textureCell = 2;
    flash->startLifetime = {0.12f, 0.2f};
    // With no speed the flash stays at the centre, and it is gone after at most 0.2 seconds while
    // the fireball goes on.
    flash->startSpeed = 0.0f;
    flash->startSize = {6.0f * k, 9.0f * k};
    flash->startColor = Color(1.0f, 0.9f, 0.7f, 1.0f);
    flash->endSize = 1.6f;

    auto* fire = System(root, "Fireball");
    OneShot(fire, 0.5f);
    // The cast drops the fraction. For k = 2.6 the root is 1.61 and the count 29 + 6 = 35; for k =
    // 0.7 it is 15 + 6 = 21. The added 6 keeps small blasts from looking thin.
    Burst(fire, static_cast<int>(18 * std::sqrt(k)) + 6);
    fire->startLifetime = {0.5f, 1.1f};
    fire->startSpeed = {1.5f * k, 6.0f * k};
    fire->startSize = {1.6f * k, 3.6f * k};
    fire->endSize = 2.2f;
    fire->drag = 2.5f;
    // Negative gravity makes the hot gas rise, while the debris below has a positive value and
    // falls.
    fire->gravity = -1.5f;
    fire->startColor = Color(1.0f, 0.75f, 0.3f, 1.0f);
    fire->startColor2 = Color(1.0f, 0.45f, 0.12f, 1.0f);
    fire->randomBetweenColors = true;
    fire->endColor = Color(0.6f, 0.15f, 0.05f, 1.0f);
    fire->fadeOut = 0.5f;
    fire->angularVelocity = {-90.0f, 90.0f};
    fire->shapeRadius = 0.8f * k;

    auto* sparks = System(root, "Debris");
    OneShot(sparks, 0.5f);
    Burst(sparks, static_cast<int>(24 * std::sqrt(k)));
    sparks->textureCell = 1;
    sparks->renderMode = engine::ParticleRenderMode::Stretched;
    sparks->lengthScale = 0.06f;
    sparks->startLifetime = {0.5f, 1.4f};
    // Speed follows the root as well: at k = 2.6 the fastest debris starts at about 45 units per
    // second, where a straight scale would give 73.
    sparks->startSpeed = {10.0f * std::sqrt(k), 28.0f * std::sqrt(k)};
    sparks->startSize = {0.15f * k, 0.3f * k};
    sparks->gravity = 9.0f;
    sparks->drag = 0.6f;
    sparks->startColor = Color(1.0f, 0.8f, 0.45f, 1.0f);
    sparks->endColor = Color(1.0f, 0.4f, 0.1f, 1.0f);

    if (smoke) {
        auto* sm = System(root, "Smoke");
        OneShot(sm, 0.6f);
        // Smoke starts 0.1 seconds late, so the flash and the fire are seen first. Its last
        // particles end at about 4.6 seconds, and a copy removed earlier would lose them abruptly.
        Burst(sm, static_cast<int>(10 * std::sqrt(k)) + 4, 0.1f);
        // Dark smoke needs alpha blending, since additive blending can only brighten what is
        // behind it.
        sm->blend = ParticleBlend::Alpha;
        sm->startLifetime = {2.5f, 4.5f};
        sm->startSpeed = {0.8f * k, 2.5f * k};
        sm->startSize = {2.5f * k, 4.0f * k};
        sm->endSize = 2.6f;
        sm->drag = 0.8f;
        sm->gravity = -0.9f;
        sm->startColor = Color(0.22f, 0.2f, 0.19f, 0.75f);
        sm->endColor = Color(1.4f, 1.4f, 1.4f, 0.6f);
        sm->fadeIn = 0.08f;
        sm->fadeOut = 0.6f;
        sm->angularVelocity = {-30.0f, 30.0f};
        sm->shapeRadius = 1.0f * k;
    }
    return root;
}

} // namespace

// BuildEffect uses these strings as object names, so changing one renames the object in the scene.
// A value outside the enum gives "Effect".
const char* EffectName(EffectKind kind) {
    switch (kind) {
    case EffectKind::TurretSpark: return "TurretSpark";
    case EffectKind::SmokeBlack: return "SmokeBlack";
    case EffectKind::ExplosionSmall: return "ExplosionSmall";
    case EffectKind::ExplosionBig: return "ExplosionBig";
    case EffectKind::ExplosionHuge: return "ExplosionHuge";
    case EffectKind::ExplosionSmallPlayer: return "ExplosionSmallPlayer";
    case EffectKind::ExplosionBigPlayer: return "ExplosionBigPlayer";
    case EffectKind::Flare: return "Flare";
    case EffectKind::DamageSmoke: return "DamageSmoke";
    case EffectKind::DamageFire: return "DamageFire";
    case EffectKind::BurningWreck: return "BurningWreck";
    case EffectKind::MissileSmoke: return "MissileSmoke";
    case EffectKind::MissileFlame: return "MissileFlame";
    case EffectKind::MuzzleSmoke: return "MuzzleSmoke";
    case EffectKind::WaterWake: return "WaterWake";
    case EffectKind::Rain: return "Rain";
    }
    return "Effect";
}

// Single-layer effects carry their particle system on the root, and extra layers are children.
// Explosions have no system on the root at all, so code that looks for one must search the
// children. An unlisted kind yields an empty root.
GameObject* BuildEffect(EffectKind kind, GameObject* parent) {
    GameObject* root = GameObject::Create(EffectName(kind), parent);
    switch (kind) {
    case EffectKind::TurretSpark: {
        auto* ps = root->AddComponent<ParticleSystem>();
        OneShot(ps, 0.2f);
        Burst(ps, 10);
        // A second, smaller burst makes the hit flicker; at 0.08 seconds it still falls within the
        // duration of 0.2.
        Burst(ps, 6, 0.08f);
        ps->textureCell = 1;
        ps->renderMode = engine::ParticleRenderMode::Stretched;
        ps->lengthScale = 0.04f;
        ps->startLifetime = {0.15f, 0.45f};
        ps->startSpeed = {6.0f, 18.0f};
        ps->startSize = {0.06f, 0.14f};
        ps->gravity = 6.0f;
        ps->startColor = Color(1.0f, 0.85f, 0.5f, 1.0f);
        auto* flash = System(root, "Flash");
        OneShot(flash, 0.1f);
        Burst(flash, 1);
        flash->textureCell = 2;
        flash->startLifetime = 0.08f;
        flash->startSpeed = 0.0f;
        flash->startSize = {0.8f, 1.4f};
        flash->startColor = Color(1.0f, 0.9f, 0.6f, 1.0f);
        break;
    }
    case EffectKind::SmokeBlack:
    case EffectKind::DamageSmoke: {
        auto* ps = root->AddComponent<ParticleSystem>();
        ps->blend = ParticleBlend::Alpha;
        ps->emission.rateOverTime = kind == EffectKind::SmokeBlack ? 14.0f : 10.0f;
        // Emission by distance keeps the trail closed behind a fast unit. At 100 units per second
        // it adds 25 particles a second to the 14 of SmokeBlack; with lives of up to 3 seconds
        // that makes at most 117, just under the cap of 120.
        ps->emission.rateOverDistance = 0.25f;
        ps->startLifetime = {1.8f, 3.0f};
        ps->startSpeed = {0.3f, 1.2f};
        ps->startSize = {0.8f, 1.4f};
        ps->endSize = 3.5f;
        ps->gravity = -0.6f;
        ps->startColor = kind == EffectKind::SmokeBlack ? Color(0.1f, 0.09f, 0.09f, 0.8f) : Color(0.3f, 0.29f, 0.28f, 0.6f);
        ps->endColor = Color(1.6f, 1.6f, 1.6f, 0.7f);
        ps->fadeIn = 0.1f;
        ps->fadeOut = 0.6f;
        ps->angularVelocity = {-40.0f, 40.0f};
        ps->shapeRadius = 0.3f;
        ps->maxParticles = 120;
        break;
    }
    case EffectKind::DamageFire:
    case EffectKind::BurningWreck: {
        const bool wreck = kind == EffectKind::BurningWreck;
        auto* ps = root->AddComponent<ParticleSystem>();
        ps->emission.rateOverTime = wreck ? 26.0f : 30.0f;
        // A wreck burns by time alone, whereas fire on a moving unit also needs particles per
        // distance to avoid gaps.
        ps->emission.rateOverDistance = wreck ? 0.0f : 0.4f;
        ps->startLifetime = {0.25f, 0.6f};
        ps->startSpeed = {0.5f, 2.0f};
        ps->startSize = wreck ? engine::MinMax(1.2f, 2.4f) : engine::MinMax(0.5f, 1.0f);
        ps->endSize = 0.4f;
        ps->gravity = -3.0f;
        ps->startColor = Color(1.0f, 0.7f, 0.25f, 1.0f);
        ps->endColor = Color(0.9f, 0.25f, 0.05f, 1.0f);
        ps->fadeOut = 0.5f;
        ps->shapeRadius = wreck ? 1.2f : 0.25f;
        ps->maxParticles = 80;
        if (wreck) {
            // The wreck's smoke is a second layer because it needs alpha blending and a far longer
            // life than the flames. At 6 a second and up to 6 seconds, about 36 particles live at
            // once, below the cap of 60.
            auto* sm = System(root, "Smoke");
            sm->blend = ParticleBlend::Alpha;
            sm->emission.rateOverTime = 6.0f;
            sm->startLifetime = {4.0f, 6.0f};
            sm->startSpeed = {0.5f, 1.0f};
            sm->startSize = {2.0f, 3.0f};
            sm->endSize = 4.0f;
            sm->gravity = -1.2f;
            sm->startColor = Color(0.12f, 0.11f, 0.1f, 0.7f);
            sm->endColor = Color(2.0f, 2.0f, 2.0f, 0.6f);
            sm->fadeIn = 0.1f;
            sm->fadeOut = 0.6f;
            sm->shapeRadius = 1.0f;
            sm->maxParticles = 60;
        }
        break;
    }
    case EffectKind::ExplosionSmall: Explosion(root, 0.7f, true); break;
    case EffectKind::ExplosionBig: Explosion(root, 1.4f, true); break;
    case EffectKind::ExplosionHuge: Explosion(root, 2.6f, true); break;
    // The smallest blast, and the only one without smoke: k = 0.5 gives 12 + 6 = 18 fireball
    // particles.
    case EffectKind::ExplosionSmallPlayer: Explosion(root, 0.5f, false); break;
    case EffectKind::ExplosionBigPlayer: Explosion(root, 1.1f, true); break;
    case EffectKind::Flare: {
        auto* ps = root->AddComponent<ParticleSystem>();
        OneShot(ps, 0.6f);
        ps->emission.bursts = {{0.0f, 1, 6, 0.1f}};
        ps->textureCell = 2;
        ps->startLifetime = {2.5f, 3.5f};
        ps->startSpeed = {8.0f, 14.0f};
        ps->shape = engine::ParticleShape::Cone;
        ps->shapeAngle = 35.0f;
        ps->startSize = {1.2f, 1.6f};
        ps->gravity = 4.0f;
        ps->drag = 0.5f;
        ps->startColor = Color(1.0f, 0.95f, 0.8f, 1.0f);
        ps->endColor = Color(1.0f, 0.5f, 0.2f, 1.0f);
        auto* sm = System(root, "Trail");
        sm->blend = ParticleBlend::Alpha;
        OneShot(sm, 0.6f);
        // Burst timing, cone and duration match those of the flares above, so the smoke leaves
        // together with them. Three particles against one, at a lower speed, form the trail.
        sm->emission.bursts = {{0.0f, 3, 6, 0.1f}};
        sm->startLifetime = {2.0f, 3.0f};
        sm->startSpeed = {6.0f, 12.0f};
        sm->shape = engine::ParticleShape::Cone;
        sm->shapeAngle = 35.0f;
        sm->startSize = {0.6f, 1.0f};
        sm->endSize = 3.0f;
        sm->drag = 1.0f;
        sm->startColor = Color(0.9f, 0.9f, 0.9f, 0.5f);
        break;
    }
    case EffectKind::MissileSmoke: {
        auto* ps = root->AddComponent<ParticleSystem>();
        ps->blend = ParticleBlend::Alpha;
        ps->emission.rateOverTime = 20.0f;
        // At 100 units per second this adds 35 particles a second to the 20 by time. With lives of
        // 1.2 seconds or more that exceeds the cap of 48, so in fast flight the cap decides how
        // dense the trail is.
        ps->emission.rateOverDistance = 0.35f;
        ps->startLifetime = {1.2f, 1.8f};
        ps->startSpeed = {0.2f, 0.8f};
        ps->startSize = {0.5f, 0.7f};
        ps->endSize = 4.0f;
        ps->drag = 1.0f;
        ps->gravity = -0.3f;
        ps->startColor = Color(0.92f, 0.92f, 0.9f, 0.55f);
        ps->endColor = Color(1.0f, 1.0f, 1.0f, 0.5f);
        ps->fadeIn = 0.05f;
        ps->fadeOut = 0.7f;
        ps->angularVelocity = {-60.0f, 60.0f};
        ps->shapeRadius = 0.05f;
        ps->maxParticles = 48;
        break;
    }
    case EffectKind::MissileFlame: {
        auto* ps = root->AddComponent<ParticleSystem>();
        ps->emission.rateOverTime = 40.0f;
        // In local space the flame moves with the missile; in world space its particles would be
        // left behind in flight.
        ps->simulationSpace = engine::ParticleSpace::Local;
        ps->shape = engine::ParticleShape::Cone;
        ps->shapeAngle = 6.0f;
        ps->shapeRadius = 0.04f;
        ps->startLifetime = {0.05f, 0.1f};
        // Negative speeds send the particles backwards along the cone's axis. The fastest and
        // longest-lived cover 12 * 0.1 = 1.2 units, which bounds the flame's length.
        ps->startSpeed = {-12.0f, -8.0f};
        ps->startSize = {0.35f, 0.55f};
        ps->endSize = 0.3f;
        ps->startColor = Color(1.0f, 0.85f, 0.55f, 1.0f);
        ps->endColor = Color(1.0f, 0.4f, 0.1f, 1.0f);
        ps->maxParticles = 12;
        break;
    }
    case EffectKind::MuzzleSmoke: {
        auto* ps = root->AddComponent<ParticleSystem>();
        ps->blend = ParticleBlend::Alpha;
        ps->emission.rateOverTime = 8.0f;
        ps->startLifetime = {0.8f, 1.2f};
        ps->startSpeed = {0.2f, 0.5f};
        // Puffs are born small and grow by endSize, so the smoke starts narrow at the muzzle and
        // spreads.
        ps->startSize = {0.2f, 0.3f};
        ps->endSize = 4.0f;
        ps->gravity = -0.3f;
        ps->startColor = Color(0.7f, 0.7f, 0.7f, 0.4f);
        ps->fadeOut = 0.7f;
        ps->shapeRadius = 0.05f;
        break;
    }
    case EffectKind::WaterWake: {
        auto* ps = root->AddComponent<ParticleSystem>();
        ps->blend = ParticleBlend::Alpha;
        ps->emission.rateOverTime = 12.0f;
        ps->startLifetime = {2.0f, 3.0f};
        ps->startSpeed = {0.5f, 1.5f};
        ps->startSize = {1.5f, 2.5f};
        ps->endSize = 3.0f;
        ps->startColor = Color(0.95f, 0.97f, 1.0f, 0.5f);
        ps->fadeOut = 0.8f;
        ps->shape = engine::ParticleShape::Box;
        // A flat box, so the foam is born in a thin layer and not in a ball. At 12 a second and up
        // to 3 seconds some 36 particles live, within the cap of 50.
        ps->shapeBox = engine::Vector3(2.0f, 0.1f, 1.0f);
        ps->maxParticles = 50;
        break;
    }
    case EffectKind::Rain: {
        auto* ps = root->AddComponent<ParticleSystem>();
        ps->blend = ParticleBlend::Alpha;
        ps->renderMode = engine::ParticleRenderMode::Stretched;
        ps->textureCell = 3;
        ps->lengthScale = 0.035f;
        // Box and drops move along with the object they hang on, so a fast-moving parent doesn't
        // outrun its rain.
        ps->simulationSpace = engine::ParticleSpace::Local;
        ps->shape = engine::ParticleShape::Box;
        ps->shapeBox = engine::Vector3(70.0f, 30.0f, 70.0f);
        ps->emission.rateOverTime = 1400.0f;
        ps->startLifetime = {0.9f, 1.3f};
        // Even the slowest, shortest-lived drop covers 34 * 0.9 = 30.6 units, slightly more than
        // the box's height of 30.
        ps->startSpeed = {-42.0f, -34.0f};
        ps->startSize = {0.05f, 0.08f};
        ps->startColor = Color(0.75f, 0.8f, 0.88f, 0.45f);
        ps->fadeIn = 0.1f;
        ps->fadeOut = 0.1f;
        // With an average life of 1.1 seconds, 1400 drops a second keep about 1540 alive; a higher
        // rate soon needs a higher cap.
        ps->maxParticles = 1800;
        ps->lit = false;
        break;
    }
    }
    return root;
}

// Combines a fixed flame mesh with one short star of particles on the root. Only the star ends by
// itself; the mesh shows for as long as the object is active.
GameObject* BuildMuzzleFlash(GameObject* parent) {
    GameObject* root = GameObject::Create("MuzzleFlash", parent);
    auto mat = SharedMaterial("Muzzle Flame", engine::ShaderKind::Additive, Color(1.0f, 0.8f, 0.45f, 1.0f));
    mat->doubleSided = true;
    MeshKit k("Muzzle Flame");
    k.planarUv = false;
    // Two crossed diamonds, bright at the muzzle.
    for (int i = 0; i < 2; ++i) {
        // One diamond lies across x and the other across y, so at least one shows some width from
        // the side. Each is two triangles sharing the centre line, widest at z = 0.35 and pointed
        // at 1.1.
        Vector3 side = i == 0 ? Vector3(0.18f, 0, 0) : Vector3(0, 0.18f, 0);
        k.SetColor(255, 230, 160, 255);
        k.Triangle(Vector3::zero, side + Vector3(0, 0, 0.35f), Vector3(0, 0, 1.1f), Vector3(0, 0, 0) - Vector3::Cross(side, Vector3::forward));
        k.Triangle(Vector3::zero, side * -1.0f + Vector3(0, 0, 0.35f), Vector3(0, 0, 1.1f), Vector3::Cross(side, Vector3::forward));
    }
    engine::MeshPtr mesh = k.Finish();
    // Alpha falls along the flame: 255 at the muzzle, 183 at the widest point and 30 at the tip,
    // where 1 - 1.1 * 0.8 leaves 0.12.
    for (size_t v = 0; v < mesh->vertices.size(); ++v)
        mesh->colors[v].a = static_cast<uint8_t>(255 * std::clamp(1.0f - mesh->vertices[v].z * 0.8f, 0.1f, 1.0f));
    AddMeshObject("Flame", root, mesh, mat);
    auto* star = root->AddComponent<ParticleSystem>();
    OneShot(star, 0.1f);
    Burst(star, 1);
    star->textureCell = 2;
    star->simulationSpace = engine::ParticleSpace::Local;
    star->startLifetime = 0.07f;
    star->startSpeed = 0.0f;
    star->startSize = {0.9f, 1.3f};
    star->startColor = Color(1.0f, 0.85f, 0.55f, 1.0f);
    return root;
}

// The flame runs towards negative z, and all its lengths are multiples of radius. The radius must
// be above zero, because the fade below divides by it.
GameObject* BuildAfterburner(GameObject* parent, float radius) {
    GameObject* root = GameObject::Create("Afterburner", parent);
    auto mat = SharedMaterial("Afterburner", engine::ShaderKind::Additive, Color(1, 1, 1, 1));
    mat->doubleSided = true;
    MeshKit k("Afterburner Flame");
    k.planarUv = false;
    k.Cylinder(Vector3::zero, Vector3(0, 0, -radius * 7.0f), radius * 0.9f, radius * 0.15f, 12, false);
    // A shorter, thinner cone inside the first; where the two overlap, additive blending makes the
    // core brighter.
    k.Cylinder(Vector3::zero, Vector3(0, 0, -radius * 3.5f), radius * 0.55f, radius * 0.1f, 10, false);
    engine::MeshPtr mesh = k.Finish();
    for (size_t v = 0; v < mesh->vertices.size(); ++v) {
        // Share of the outer cone's length, 0 at the nozzle and 1 at the tip. The inner cone ends
        // at 0.5, so its far end still has half of the starting alpha, 0.45, while the outer one
        // fades out completely.
        float t = std::clamp(-mesh->vertices[v].z / (radius * 7.0f), 0.0f, 1.0f);
        Color c = Color::Lerp(Color(0.7f, 0.8f, 1.0f, 0.9f), Color(1.0f, 0.5f, 0.15f, 0.0f), t);
        mesh->colors[v] = Color32(c);
    }
    AddMeshObject("Flame", root, mesh, mat);
    auto* glow = root->AddComponent<ParticleSystem>();
    glow->emission.rateOverTime = 30.0f;
    glow->simulationSpace = engine::ParticleSpace::Local;
    glow->startLifetime = {0.06f, 0.12f};
    glow->startSpeed = 0.0f;
    glow->startSize = {radius * 4.0f, radius * 5.0f};
    glow->shapeRadius = 0.01f;
    glow->startColor = Color(1.0f, 0.7f, 0.4f, 0.8f);
    // At 30 a second and at most 0.12 seconds of life fewer than four glows exist at once, so the
    // cap is only a reserve.
    glow->maxParticles = 8;
    return root;
}

// Two long quads crossed at right angles keep the streak visible from any side. It reaches from
// 1.6 behind the origin to 0.3 ahead, so most of it trails the bullet.
GameObject* BuildTracer(GameObject* parent) {
    GameObject* root = GameObject::Create("Tracer", parent);
    auto mat = SharedMaterial("Tracer", engine::ShaderKind::Additive, Color(1.0f, 0.85f, 0.4f, 1.0f));
    mat->doubleSided = true;
    MeshKit k("Tracer");
    k.planarUv = false;
    k.SetColor(255, 220, 140, 255);
    k.Quad(Vector3(-0.06f, 0, -1.6f), Vector3(0.06f, 0, -1.6f), Vector3(0.06f, 0, 0.3f), Vector3(-0.06f, 0, 0.3f), Vector3(0, -1, 0));
    k.Quad(Vector3(0, -0.06f, -1.6f), Vector3(0, 0.06f, -1.6f), Vector3(0, 0.06f, 0.3f), Vector3(0, -0.06f, 0.3f), Vector3(-1, 0, 0));
    engine::MeshPtr mesh = k.Finish();
    // The vertices lie at z = -1.6 and 0.3 only, and the limit of -1 picks out the rear ones.
    // Interpolation between alpha 0 there and 255 in front gives the fading tail.
    for (size_t v = 0; v < mesh->vertices.size(); ++v)
        if (mesh->vertices[v].z < -1.0f) mesh->colors[v].a = 0;
    AddMeshObject("Glow", root, mesh, mat);
    return root;
}

} // namespace content
