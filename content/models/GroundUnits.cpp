#include "content/models/Effects.h"
#include "content/models/Library.h"
#include "content/models/MeshKit.h"
#include "content/models/Units.h"

#include "engine/Transform.h"

#include <cmath>

namespace content {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::GameObject;

namespace {

engine::MaterialPtr UnitMaterial() {
    auto m = SharedMaterial("Ground Unit", engine::ShaderKind::Lit, engine::Color::white);
    m->glossiness = 0.25f;
    return m;
}

GameObject* Part(const std::string& name, GameObject* parent, MeshKit& kit) {
    return AddMeshObject(name, parent, kit.Finish(), UnitMaterial());
}

/// Death: vehicles lurch and settle burnt; ships list and sink.
std::shared_ptr<engine::AnimatorController> DeathController(bool ship, bool hasTurret) {
    auto alive = std::make_shared<AnimationClip>("Alive", true);
    alive->length = 1.0f;
    auto dead = std::make_shared<AnimationClip>("Dead", false);
    if (ship) {
        dead->SetCurve("Skin", AnimatedProperty::PositionY, AnimationCurve({{0, 0}, {2, -0.5f}, {9, -7.0f}}));
        dead->SetCurve("Skin", AnimatedProperty::EulerZ, AnimationCurve({{0, 0}, {3, 6}, {9, 18}}));
        dead->SetCurve("Skin", AnimatedProperty::EulerX, AnimationCurve({{0, 0}, {9, -8}}));
    } else {
        dead->SetCurve("Skin", AnimatedProperty::PositionY, AnimationCurve({{0, 0}, {0.15f, 0.4f}, {0.6f, -0.15f}}));
        dead->SetCurve("Skin", AnimatedProperty::EulerZ, AnimationCurve({{0, 0}, {0.2f, 4}, {0.7f, 2.5f}}));
        if (hasTurret) {
            dead->SetCurve("Skin/Turret", AnimatedProperty::PositionY, AnimationCurve({{0, 0}, {0.3f, 1.6f}, {0.8f, 0.2f}}));
            dead->SetCurve("Skin/Turret", AnimatedProperty::EulerX, AnimationCurve({{0, 0}, {0.8f, 24}}));
        }
    }
    dead->AddEvent(ship ? 9.0f : 0.8f, "AnimationFinished");
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Alive", alive);
    c->AddState("Dead", dead);
    c->AddTransition("", "Dead", "Death");
    return c;
}

void Hull(MeshKit& k, float len, float beam, float depth, float sheer) {
    // A ship's hull: fine bow at +z, full stern, flat deck.
    std::vector<Section> s;
    const float half = len * 0.5f;
    s.push_back({half, sheer, 0.02f, depth * 0.5f, 2.0f});
    s.push_back({half * 0.8f, sheer * 0.6f, beam * 0.28f, depth * 0.52f, 2.2f});
    s.push_back({half * 0.45f, sheer * 0.2f, beam * 0.47f, depth * 0.5f, 2.8f});
    s.push_back({0.0f, 0.0f, beam * 0.5f, depth * 0.5f, 3.2f});
    s.push_back({-half * 0.7f, 0.0f, beam * 0.48f, depth * 0.5f, 3.4f});
    s.push_back({-half, 0.02f, beam * 0.4f, depth * 0.45f, 4.0f});
    k.Loft(s, 16);
}

} // namespace

int GroundUnitModelCount() { return 5; }

std::string GroundUnitName(int kind) {
    static const char* names[] = {"Flak Gun", "Missile Truck", "Tank", "Patrol Boat", "Destroyer"};
    return kind >= 0 && kind < 5 ? names[kind] : "Ground Unit " + std::to_string(kind);
}

GroundUnitRig BuildGroundUnit(int kind, GameObject* parent) {
    GroundUnitRig rig;
    rig.root = GameObject::Create(GroundUnitName(kind), parent);
    rig.skin = GameObject::Create("Skin", rig.root);
    const Color32 olive(96, 106, 70), dark(50, 54, 44), tan(150, 138, 100), grey(130, 138, 146), deck(110, 104, 96);
    bool hasTurret = true;
    switch (kind) {
    case 0: { // flak emplacement: sandbag ring, twin-barrel gun
        MeshKit b("Flak Base");
        b.planarUv = false;
        b.SetColor(tan);
        for (int i = 0; i < 14; ++i) {
            float a = i * 0.4488f;
            b.Box(Vector3(std::cos(a) * 2.4f, 0.35f, std::sin(a) * 2.4f), Vector3(1.2f, 0.7f, 0.6f), Quaternion::Euler(0, -a * 57.3f + 90, 0));
        }
        b.SetColor(dark);
        b.Cylinder(Vector3(0, 0, 0), Vector3(0, 0.5f, 0), 1.0f, 0.8f, 10);
        Part("Base", rig.skin, b);
        GameObject* turret = AddMarker("Turret", rig.skin, Vector3(0, 0.6f, 0));
        MeshKit t("Flak Mount");
        t.planarUv = false;
        t.SetColor(olive);
        t.Box(Vector3(0, 0.35f, 0), Vector3(1.3f, 0.7f, 1.2f));
        t.Box(Vector3(0.75f, 0.6f, -0.1f), Vector3(0.12f, 0.9f, 0.9f));
        t.Box(Vector3(-0.75f, 0.6f, -0.1f), Vector3(0.12f, 0.9f, 0.9f));
        Part("Mount", turret, t);
        GameObject* barrel = AddMarker("Barrel", turret, Vector3(0, 0.8f, 0.2f), Quaternion::Euler(-35, 0, 0));
        MeshKit g("Flak Barrels");
        g.planarUv = false;
        g.SetColor(dark);
        for (float s : {-0.22f, 0.22f}) g.Cylinder(Vector3(s, 0, -0.3f), Vector3(s, 0, 2.4f), 0.09f, 0.07f, 8);
        g.Box(Vector3(0, 0, 0), Vector3(0.7f, 0.4f, 0.8f));
        Part("Guns", barrel, g);
        rig.turret = turret->transform();
        rig.barrel = barrel->transform();
        for (float s : {-0.22f, 0.22f}) rig.muzzles.push_back(AddMarker("Muzzle", barrel, Vector3(s, 0, 2.45f))->transform());
        rig.radius = 3.0f;
        break;
    }
    case 1: { // missile truck
        MeshKit h("Truck");
        h.planarUv = false;
        h.SetColor(olive);
        h.Box(Vector3(0, 1.0f, 0), Vector3(2.3f, 0.5f, 6.4f));
        h.Box(Vector3(0, 1.7f, 2.4f), Vector3(2.2f, 1.4f, 1.6f));
        h.SetColor(30, 40, 50);
        h.Box(Vector3(0, 2.0f, 3.22f), Vector3(1.9f, 0.6f, 0.05f));
        h.SetColor(dark);
        for (float z : {2.4f, 0.2f, -1.6f})
            for (float s : {-1.0f, 1.0f}) h.Cylinder(Vector3(s * 1.05f, 0.55f, z), Vector3(s * 1.3f, 0.55f, z), 0.55f, 0.55f, 10);
        Part("Chassis", rig.skin, h);
        GameObject* turret = AddMarker("Turret", rig.skin, Vector3(0, 1.35f, -1.2f));
        GameObject* barrel = AddMarker("Barrel", turret, Vector3(0, 0.2f, 0), Quaternion::Euler(-30, 0, 0));
        MeshKit r("Launcher");
        r.planarUv = false;
        r.SetColor(olive);
        r.Box(Vector3(0, 0.35f, 0.6f), Vector3(1.8f, 0.7f, 3.4f));
        r.SetColor(220, 220, 214);
        for (float s : {-0.45f, 0.45f})
            for (float y : {0.9f, 1.3f}) {
                r.Cylinder(Vector3(s, y, -1.0f), Vector3(s, y, 2.3f), 0.16f, 0.16f, 8);
                r.Cylinder(Vector3(s, y, 2.3f), Vector3(s, y, 2.7f), 0.16f, 0.0f, 8, false);
            }
        Part("Rack", barrel, r);
        rig.turret = turret->transform();
        rig.barrel = barrel->transform();
        rig.muzzles.push_back(AddMarker("Muzzle", barrel, Vector3(0.45f, 1.3f, 2.8f))->transform());
        rig.muzzles.push_back(AddMarker("Muzzle", barrel, Vector3(-0.45f, 1.3f, 2.8f))->transform());
        rig.radius = 3.5f;
        break;
    }
    case 2: { // tank
        MeshKit h("Tank Hull");
        h.planarUv = false;
        h.SetColor(olive);
        h.Box(Vector3(0, 0.95f, 0), Vector3(2.8f, 0.8f, 5.6f));
        h.Box(Vector3(0, 0.75f, 2.9f), Vector3(2.6f, 0.5f, 0.6f), Quaternion::Euler(-25, 0, 0));
        h.SetColor(dark);
        for (float s : {-1.0f, 1.0f}) {
            h.Box(Vector3(s * 1.5f, 0.55f, 0), Vector3(0.6f, 1.0f, 5.8f));
            for (int w = 0; w < 6; ++w)
                h.Cylinder(Vector3(s * 1.82f, 0.45f, -2.3f + w * 0.92f), Vector3(s * 1.86f, 0.45f, -2.3f + w * 0.92f), 0.38f, 0.38f, 8);
        }
        Part("Hull", rig.skin, h);
        GameObject* turret = AddMarker("Turret", rig.skin, Vector3(0, 1.35f, -0.3f));
        MeshKit t("Tank Turret");
        t.planarUv = false;
        t.SetColor(olive);
        t.Loft({{1.4f, 0.35f, 0.6f, 0.32f, 3}, {0.6f, 0.35f, 1.15f, 0.36f, 3}, {-1.2f, 0.35f, 1.1f, 0.34f, 3}, {-1.6f, 0.35f, 0.8f, 0.3f, 3}}, 12);
        t.SetColor(dark);
        t.Cylinder(Vector3(0.45f, 0.75f, -0.4f), Vector3(0.45f, 0.95f, -0.4f), 0.3f, 0.28f, 8);
        Part("Turret Body", turret, t);
        GameObject* barrel = AddMarker("Barrel", turret, Vector3(0, 0.38f, 1.3f), Quaternion::Euler(-6, 0, 0));
        MeshKit g("Tank Gun");
        g.planarUv = false;
        g.SetColor(olive);
        g.Cylinder(Vector3(0, 0, 0), Vector3(0, 0, 3.6f), 0.13f, 0.1f, 10);
        g.Cylinder(Vector3(0, 0, 2.5f), Vector3(0, 0, 2.9f), 0.16f, 0.16f, 10);
        Part("Gun", barrel, g);
        rig.turret = turret->transform();
        rig.barrel = barrel->transform();
        rig.muzzles.push_back(AddMarker("Muzzle", barrel, Vector3(0, 0, 3.7f))->transform());
        rig.radius = 3.5f;
        break;
    }
    case 3:   // patrol boat
    case 4: { // destroyer
        const bool big = kind == 4;
        const float len = big ? 42.0f : 15.0f, beam = big ? 5.6f : 3.2f, depth = big ? 4.2f : 2.0f;
        rig.isShip = true;
        MeshKit h(big ? "Destroyer Hull" : "Boat Hull");
        h.planarUv = false;
        h.SetColor(grey);
        Hull(h, len, beam, depth, big ? 0.9f : 0.4f);
        // Boot topping at the water line.
        h.SetColor(130, 40, 36);
        Hull(h, len * 0.985f, beam * 1.01f, depth * 0.45f, 0.0f);
        Part("Hull", rig.skin, h);
        MeshKit s(big ? "Destroyer Decks" : "Boat Decks");
        s.planarUv = false;
        s.SetColor(deck);
        s.Box(Vector3(0, depth * 0.5f + 0.02f, -len * 0.05f), Vector3(beam * 0.86f, 0.04f, len * 0.8f));
        s.SetColor(grey);
        if (big) {
            s.Box(Vector3(0, depth * 0.5f + 1.4f, len * 0.12f), Vector3(beam * 0.7f, 2.8f, 7.0f));
            s.Box(Vector3(0, depth * 0.5f + 3.4f, len * 0.14f), Vector3(beam * 0.5f, 1.4f, 3.6f));
            s.SetColor(30, 40, 50);
            s.Box(Vector3(0, depth * 0.5f + 3.6f, len * 0.14f + 1.82f), Vector3(beam * 0.46f, 0.5f, 0.05f));
            s.SetColor(grey);
            s.Box(Vector3(0, depth * 0.5f + 1.2f, -len * 0.12f), Vector3(beam * 0.6f, 2.4f, 6.0f));
            s.Loft({{-len * 0.02f, depth * 0.5f + 3.8f, 0.9f, 0.5f, 3}, {-len * 0.06f, depth * 0.5f + 3.8f, 1.0f, 0.5f, 3}}, 8);
            s.Cylinder(Vector3(0, depth * 0.5f + 2.0f, -len * 0.04f), Vector3(0, depth * 0.5f + 5.4f, -len * 0.05f), 1.0f, 0.85f, 10);
            s.SetColor(40, 40, 40);
            s.Cylinder(Vector3(0, depth * 0.5f + 5.4f, -len * 0.05f), Vector3(0, depth * 0.5f + 5.6f, -len * 0.05f), 0.85f, 0.8f, 10);
            s.SetColor(grey);
            s.Cylinder(Vector3(0, depth * 0.5f + 4.0f, len * 0.12f), Vector3(0, depth * 0.5f + 10.0f, len * 0.12f), 0.16f, 0.1f, 6);
            s.Box(Vector3(0, depth * 0.5f + 8.6f, len * 0.12f), Vector3(3.0f, 0.12f, 0.12f));
            s.Box(Vector3(0, depth * 0.5f + 9.4f, len * 0.12f), Vector3(1.4f, 0.6f, 0.1f));
            s.SetColor(190, 190, 180);
            s.Box(Vector3(0, depth * 0.5f + 0.06f, -len * 0.38f), Vector3(beam * 0.8f, 0.02f, 6.0f));
        } else {
            s.Box(Vector3(0, depth * 0.5f + 0.8f, -len * 0.04f), Vector3(beam * 0.62f, 1.6f, 4.0f));
            s.SetColor(30, 40, 50);
            s.Box(Vector3(0, depth * 0.5f + 1.2f, -len * 0.04f + 2.02f), Vector3(beam * 0.58f, 0.45f, 0.05f));
            s.SetColor(grey);
            s.Cylinder(Vector3(0, depth * 0.5f + 1.6f, -len * 0.08f), Vector3(0, depth * 0.5f + 5.0f, -len * 0.08f), 0.1f, 0.06f, 6);
            s.Box(Vector3(0, depth * 0.5f + 4.2f, -len * 0.08f), Vector3(1.4f, 0.08f, 0.08f));
        }
        Part("Superstructure", rig.skin, s);
        GameObject* turret = AddMarker("Turret", rig.skin, Vector3(0, depth * 0.5f + 0.05f, len * (big ? 0.3f : 0.26f)));
        MeshKit t("Deck Gun");
        t.planarUv = false;
        t.SetColor(grey);
        float tr = big ? 1.5f : 0.7f;
        t.Loft({{tr, tr * 0.5f, tr * 0.5f, tr * 0.45f, 3}, {-tr, tr * 0.45f, tr, tr * 0.45f, 3}}, 10);
        Part("Gun House", turret, t);
        GameObject* barrel = AddMarker("Barrel", turret, Vector3(0, tr * 0.55f, tr * 0.8f), Quaternion::Euler(-8, 0, 0));
        MeshKit g("Deck Gun Barrel");
        g.planarUv = false;
        g.SetColor(grey);
        g.Cylinder(Vector3(0, 0, 0), Vector3(0, 0, tr * 3.0f), tr * 0.1f, tr * 0.08f, 8);
        Part("Barrel", barrel, g);
        rig.turret = turret->transform();
        rig.barrel = barrel->transform();
        rig.muzzles.push_back(AddMarker("Muzzle", barrel, Vector3(0, 0, tr * 3.1f))->transform());
        if (big) {
            // A missile launcher aft.
            MeshKit l("Launcher Cells");
            l.planarUv = false;
            l.SetColor(90, 96, 100);
            l.Box(Vector3(0, depth * 0.5f + 0.4f, -len * 0.3f), Vector3(3.0f, 0.8f, 3.0f));
            Part("Launcher", rig.skin, l);
            rig.muzzles.push_back(AddMarker("Muzzle", rig.skin, Vector3(0, depth * 0.5f + 1.0f, -len * 0.3f), Quaternion::Euler(-80, 0, 0))->transform());
        }
        // The hull sits a little low: its water line at y = 0.
        rig.skin->transform()->SetLocalPosition(Vector3::zero);
        for (engine::Transform* c : rig.skin->transform()->children())
            c->SetLocalPosition(c->localPosition() + Vector3(0, depth * 0.05f, 0));
        rig.waterLine = BuildEffect(EffectKind::WaterWake, rig.root);
        rig.waterLine->transform()->SetLocalPosition(Vector3(0, 0.1f, len * 0.45f));
        rig.radius = big ? 20.0f : 7.0f;
        break;
    }
    default: hasTurret = false; break;
    }
    rig.effHalfLife = BuildEffect(EffectKind::DamageSmoke, rig.root);
    rig.effHalfLife->transform()->SetLocalPosition(Vector3(0.3f, rig.isShip ? 4.0f : 1.8f, 0));
    rig.effHalfLife->SetActive(false);
    rig.effMoreLife = BuildEffect(EffectKind::DamageFire, rig.root);
    rig.effMoreLife->transform()->SetLocalPosition(Vector3(-0.4f, rig.isShip ? 3.5f : 1.5f, -0.5f));
    rig.effMoreLife->SetActive(false);
    rig.effDeadLife = BuildEffect(EffectKind::BurningWreck, rig.root);
    rig.effDeadLife->transform()->SetLocalPosition(Vector3(0, rig.isShip ? 3.0f : 1.0f, 0));
    rig.effDeadLife->SetActive(false);
    rig.animator = rig.root->AddComponent<engine::Animator>(DeathController(rig.isShip, hasTurret && !rig.isShip));
    return rig;
}

} // namespace content
