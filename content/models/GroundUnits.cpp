/*
 * Builds the ground and sea targets from code: a kind number picks a builder, and the result is a
 * GroundUnitRig whose pointers lead to the parts that turn, fire, smoke and die. Each builder
 * fills mesh kits with coloured shapes, turns each kit into one mesh object, and hangs it in the
 * chain Skin, Turret, Barrel, Muzzle. It also records the unit's bounds and ship flag, which
 * BuildGroundUnit reads afterwards to place the damage effects and choose the death clip, so the
 * builder has to run first. Vehicles stand on y = 0 and ships are centred on it; +z is forward for
 * both. The object names matter, because the death clip finds its targets by path.
 */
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

constexpr float kPi = 3.14159265f;

// Every part asks for the same named material and it stays white, so differences in paint come
// from the colours set on the kits. A property changed here applies to all units, not to one.
engine::MaterialPtr UnitMaterial() {
    auto m = SharedMaterial("Ground Unit", engine::ShaderKind::Lit, engine::Color::white);
    m->glossiness = 0.25f;
    return m;
}

// Finishes the kit, so it comes after the last shape; each kit here is used for one part. Shapes
// are in the local space of the parent, which is why turret and barrel kits are modelled around
// their own pivots.
GameObject* Part(const std::string& name, GameObject* parent, MeshKit& kit) {
    return AddMeshObject(name, parent, kit.Finish(), UnitMaterial());
}

// All kits in this file start here so that none keeps planar texture coordinates; the units are
// painted by colour alone.
MeshKit Kit(const std::string& name) {
    MeshKit k(name);
    k.planarUv = false;
    return k;
}

/// Death: vehicles lurch, lose their turret and settle burnt; ships list and sink.
std::shared_ptr<engine::AnimatorController> DeathController(bool ship, bool hasTurret) {
    // This clip has no curves to give it a duration, so the length is set by hand.
    auto alive = std::make_shared<AnimationClip>("Alive", true);
    alive->length = 1.0f;
    auto dead = std::make_shared<AnimationClip>("Dead", false);
    if (ship) {
        // The sinking starts slowly and then gathers pace: 0.6 down over the first 2, then a
        // further 8.4 over the next 9, about three times the rate. The roll and pitch curves also
        // end at 11, so the whole movement stops together.
        dead->SetCurve("Skin", AnimatedProperty::PositionY, AnimationCurve({{0, 0}, {2, -0.6f}, {11, -9.0f}}));
        dead->SetCurve("Skin", AnimatedProperty::EulerZ, AnimationCurve({{0, 0}, {3, 7}, {11, 22}}));
        dead->SetCurve("Skin", AnimatedProperty::EulerX, AnimationCurve({{0, 0}, {11, -9}}));
    } else {
        // The body jumps 0.5 up, then comes to rest 0.2 below its starting height, as if down on
        // burst tyres or broken tracks.
        dead->SetCurve("Skin", AnimatedProperty::PositionY, AnimationCurve({{0, 0}, {0.15f, 0.5f}, {0.6f, -0.2f}}));
        dead->SetCurve("Skin", AnimatedProperty::EulerZ, AnimationCurve({{0, 0}, {0.2f, 5}, {0.7f, 3}}));
        if (hasTurret) {
            // The path is resolved by name from the animated root, so it depends on
            // BuildGroundUnit naming its child Skin and on the builders naming theirs Turret.
            // Renaming either would leave these curves without a target.
            dead->SetCurve("Skin/Turret", AnimatedProperty::PositionY, AnimationCurve({{0, 0}, {0.3f, 2.2f}, {0.8f, 0.3f}}));
            dead->SetCurve("Skin/Turret", AnimatedProperty::EulerX, AnimationCurve({{0, 0}, {0.8f, 28}}));
            dead->SetCurve("Skin/Turret", AnimatedProperty::EulerZ, AnimationCurve({{0, 0}, {0.8f, -14}}));
        }
    }
    // The event sits on the last key, 11 for ships and 0.8 for a vehicle with a turret, so
    // listeners hear it once the motion is over. If the curves are made longer, this time has to
    // move with them.
    dead->AddEvent(ship ? 11.0f : 0.8f, "AnimationFinished");
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Alive", alive);
    c->AddState("Dead", dead);
    c->AddTransition("", "Dead", "Death");
    return c;
}

/// A road wheel or tyre across x at `c`: tread, sidewall and a lighter hub.
void Wheel(MeshKit& k, const Vector3& c, float r, float w, float side, Color32 tyre, Color32 hub) {
    // The sign in side says which way is outward, so the hub lands on the visible face. A truck
    // wheel at x = 1.1 with w = 0.45 and side = 1 has its tyre from 0.875 to 1.325 and its hub out
    // to 1.365; side = -1 mirrors this. The kit is left in the hub colour, so callers set their
    // own colour again.
    k.SetColor(tyre);
    k.Cylinder(c - Vector3(side * w * 0.5f, 0, 0), c + Vector3(side * w * 0.5f, 0, 0), r, r, 14);
    k.SetColor(hub);
    k.Cylinder(c + Vector3(side * w * 0.5f, 0, 0), c + Vector3(side * (w * 0.5f + 0.04f), 0, 0), r * 0.55f, r * 0.45f, 10);
}

/// A missile lying along +z from `tail`: body, ogive nose, cruciform fins.
void Missile(MeshKit& k, const Vector3& tail, float len, float r, Color32 body, Color32 band) {
    k.SetColor(body);
    // Sections run from nose to tail as z, y, half width, half height and squareness. They carry
    // no x, so tail.x goes in as the loft's offset. With tail.z = -1 and len = 3.9 the tip is at
    // 2.9 and the full radius begins at about 2.04.
    k.Loft({{tail.z + len, tail.y, 0, 0, 2},
            {tail.z + len * 0.9f, tail.y, r * 0.7f, r * 0.7f, 2},
            {tail.z + len * 0.78f, tail.y, r, r, 2},
            {tail.z, tail.y, r, r, 2}},
           10, Vector3(tail.x, 0, 0));
    k.SetColor(band);
    // The band is 3% wider than the body so that it shows on top of it, and it lies behind 0.78 of
    // the length, where the body has its full radius.
    k.Cylinder(tail + Vector3(0, 0, len * 0.6f), tail + Vector3(0, 0, len * 0.64f), r * 1.03f, r * 1.03f, 10, false);
    k.SetColor(body);
    for (int f = 0; f < 4; ++f) {
        // The added eighth of a turn puts the fins at 45, 135, 225 and 315 degrees, an X seen from
        // behind. Each starts at distance r, on the body's skin.
        const float a = f * kPi * 0.5f + kPi * 0.25f;
        const Vector3 dir(std::cos(a), std::sin(a), 0);
        k.Panel(tail + dir * r + Vector3(0, 0, len * 0.18f), dir, r * 2.2f, len * 0.16f, len * 0.07f, len * 0.08f, 0.03f);
    }
}

/// A ship's hull: fine flared bow at +z, full stern, a sheer line rising forward.
void Hull(MeshKit& k, float len, float beam, float depth, float sheer) {
    // Sections go from bow to stern, with the squareness rising from 2 to 5 so that a rounded bow
    // passes into a boxy stern. Amidships the hull is centred on y = 0 with half its depth above,
    // so its top edge is at depth / 2; BuildShip relies on that for its deck height.
    std::vector<Section> s;
    const float half = len * 0.5f;
    s.push_back({half, sheer, 0.02f, depth * 0.55f, 2.0f});
    s.push_back({half * 0.85f, sheer * 0.7f, beam * 0.25f, depth * 0.56f, 2.2f});
    s.push_back({half * 0.55f, sheer * 0.3f, beam * 0.44f, depth * 0.52f, 2.8f});
    s.push_back({half * 0.2f, 0.0f, beam * 0.5f, depth * 0.5f, 3.4f});
    s.push_back({-half * 0.6f, 0.0f, beam * 0.5f, depth * 0.5f, 3.6f});
    s.push_back({-half * 0.92f, 0.05f, beam * 0.44f, depth * 0.46f, 4.5f});
    s.push_back({-half, 0.1f, beam * 0.38f, depth * 0.4f, 5.0f});
    k.Loft(s, 20);
}

/// A block with softened edges along z (superstructures, cabs, hulls).
void Block(MeshKit& k, float zBack, float zFront, float y, float halfW, float halfH, float frontLean = 0,
           float sq = 7) {
    // The lean lowers the top of the front face by 0.6 of its value and leaves the bottom edge
    // level, since centre and half height shrink by the same amount. The truck cab (y 1.85, half
    // height 0.85, lean 0.5) has its floor at 1.0 throughout, its roof at 2.7 and its front edge
    // at 2.4. zFront has to exceed zBack by more than frontLean + 0.02, or the sections would run
    // out of order.
    k.Loft({{zFront, y - frontLean * 0.3f, halfW * (frontLean > 0 ? 0.94f : 1.0f), halfH - frontLean * 0.3f, sq},
            {zFront - 0.02f - frontLean, y, halfW, halfH, sq},
            {zBack, y, halfW, halfH, sq}},
           16);
}

/// A band of dark windows across a superstructure's face and sides.
void Windows(MeshKit& k, float zFront, float y, float halfW, float depth) {
    // Leaves the kit in the glass colour, so the caller sets a new colour before its next shape.
    k.SetColor(28, 38, 50);
    k.Box(Vector3(0, y, zFront + 0.02f), Vector3(halfW * 1.9f, 0.45f, 0.06f));
    for (float s : {-1.0f, 1.0f}) k.Box(Vector3(s * (halfW + 0.02f), y, zFront - depth * 0.5f), Vector3(0.06f, 0.4f, depth * 0.8f));
}

/// A gun house with its barrels, as a turret under `parent`; gives the barrel pivot.
GameObject* DeckGun(GroundUnitRig& rig, GameObject* parent, const Vector3& at, float size, int barrels, Color32 grey) {
    // Everything scales with size and is measured from the turret's pivot on the deck. The turret
    // and barrel pointers in the rig are overwritten while the muzzles are appended, so the rig
    // describes one turret per unit.
    GameObject* turret = AddMarker("Turret", parent, at);
    MeshKit t = Kit("Gun House");
    t.SetColor(grey);
    t.Cylinder(Vector3(0, 0, 0), Vector3(0, size * 0.25f, 0), size * 0.95f, size * 0.9f, 16);
    t.Loft({{size * 1.1f, size * 0.62f, size * 0.35f, size * 0.28f, 4},
            {size * 0.5f, size * 0.62f, size * 0.75f, size * 0.4f, 4},
            {-size * 0.9f, size * 0.62f, size * 0.8f, size * 0.42f, 5},
            {-size * 1.0f, size * 0.6f, size * 0.7f, size * 0.36f, 5}},
           14);
    t.SetColor(70, 74, 80);
    t.Box(Vector3(0, size * 1.08f, -size * 0.4f), Vector3(size * 0.3f, size * 0.1f, size * 0.5f));
    Part("Gun House", turret, t);
    // The pivot is at the front of the house, and barrel mesh and muzzles hang under it, so
    // turning this one transform elevates them together. The -8 degrees is the pose at rest.
    GameObject* barrel = AddMarker("Barrel", turret, Vector3(0, size * 0.62f, size * 0.9f), Quaternion::Euler(-8, 0, 0));
    MeshKit g = Kit("Deck Gun Barrel");
    g.SetColor(grey);
    for (int b = 0; b < barrels; ++b) {
        // A single barrel lies on the centre line and a pair lies at plus and minus a quarter of
        // size, for example 0.1875 for the boat's 0.75. The spacing is centred for one or two
        // barrels, the counts used here.
        const float x = barrels == 1 ? 0.0f : (b - 0.5f) * size * 0.5f;
        g.Cylinder(Vector3(x, 0, 0), Vector3(x, 0, size * 0.5f), size * 0.16f, size * 0.13f, 10);
        g.Cylinder(Vector3(x, 0, size * 0.5f), Vector3(x, 0, size * 3.0f), size * 0.1f, size * 0.075f, 10);
        g.Cylinder(Vector3(x, 0, size * 2.9f), Vector3(x, 0, size * 3.1f), size * 0.1f, size * 0.1f, 10);
        // The muzzle is 0.05 of size beyond the barrel's end, so the flash starts clear of the
        // metal. Muzzle and flash are pushed in the same pass, which keeps their indices matched.
        GameObject* m = AddMarker("Muzzle", barrel, Vector3(x, 0, size * 3.15f));
        rig.muzzles.push_back(m->transform());
        GameObject* flash = BuildMuzzleFlash(m);
        flash->SetActive(false);
        rig.muzzleFlashes.push_back(flash);
    }
    Part("Barrel", barrel, g);
    rig.turret = turret->transform();
    rig.barrel = barrel->transform();
    return turret;
}

void BuildFlak(GroundUnitRig& rig) {
    const Color32 olive(92, 102, 66), dark(46, 50, 40), bag(156, 142, 104), bag2(138, 126, 92), metal(70, 72, 70);
    MeshKit b = Kit("Flak Emplacement");
    // Two courses of sandbags, staggered, with a gap at the back for the crew.
    for (int course = 0; course < 2; ++course)
        for (int i = 0; i < 22; ++i) {
            // The upper course is turned by half a bag, so its bags cover the joints of the lower
            // one.
            const float a = (i + course * 0.5f) * (2 * kPi / 22.0f);
            // The sine is zero at a = pi, which is straight behind at -z, and the limit of 0.12
            // cuts about 14 degrees to either side. Bags are some 16.4 degrees apart, so the lower
            // course loses one (i = 11) and the upper, being staggered, loses two (i = 10 and 11).
            if (std::fabs(std::sin(a * 0.5f - kPi * 0.5f)) < 0.12f) continue; // the opening, behind
            b.SetColor((i + course) % 3 ? bag : bag2);
            const float r = 3.3f - course * 0.1f;
            b.Sphere(Vector3(std::sin(a) * r, 0.28f + course * 0.45f, std::cos(a) * r), Vector3(0.52f, 0.26f, 0.52f), 8, 5);
        }
    b.SetColor(112, 104, 86);
    b.Cylinder(Vector3(0, -0.05f, 0), Vector3(0, 0.12f, 0), 3.0f, 3.0f, 24);
    // Ready-use ammunition boxes against the wall.
    b.SetColor(olive);
    for (float x : {-1.9f, -1.4f}) b.Box(Vector3(x, 0.35f, -1.8f), Vector3(0.45f, 0.45f, 0.7f), Quaternion::Euler(0, 30, 0));
    b.SetColor(dark);
    b.Cylinder(Vector3(0, 0.1f, 0), Vector3(0, 0.7f, 0), 0.9f, 0.75f, 14);
    Part("Emplacement", rig.skin, b);

    // The pivot is just above the pedestal, whose top is at 0.7, so the mount can turn without
    // cutting into it.
    GameObject* turret = AddMarker("Turret", rig.skin, Vector3(0, 0.75f, 0));
    MeshKit t = Kit("Flak Mount");
    t.SetColor(olive);
    t.Cylinder(Vector3(0, 0, 0), Vector3(0, 0.22f, 0), 1.25f, 1.2f, 18);
    // Side frames that carry the trunnions, and a curved shield in front.
    for (float s : {-1.0f, 1.0f}) {
        t.Quad(Vector3(s * 0.62f, 0.2f, 0.7f), Vector3(s * 0.62f, 0.2f, -0.8f), Vector3(s * 0.62f, 1.25f, -0.3f),
               Vector3(s * 0.62f, 1.25f, 0.35f), Vector3(0, 0.7f, 0));
        t.Box(Vector3(s * 0.62f, 0.72f, 0), Vector3(0.1f, 1.05f, 1.0f));
    }
    t.SetColor(dark);
    t.Box(Vector3(0, 0.5f, -0.9f), Vector3(0.5f, 0.1f, 0.5f)); // gunner's seat
    t.Box(Vector3(0, 0.85f, -1.1f), Vector3(0.45f, 0.6f, 0.08f));
    t.SetColor(olive);
    for (int i = 0; i < 7; ++i) {
        // Seven flat panels of 0.22 radians cover 44 degrees to each side of forward. The a1 of
        // one panel is the a0 of the next, so the edges meet without gaps, and the smaller top
        // radius leans the shield inward.
        const float a0 = (i - 3.5f) * 0.22f, a1 = (i - 2.5f) * 0.22f;
        t.Quad(Vector3(std::sin(a0) * 1.3f, 0.25f, std::cos(a0) * 1.3f), Vector3(std::sin(a1) * 1.3f, 0.25f, std::cos(a1) * 1.3f),
               Vector3(std::sin(a1) * 1.22f, 1.1f, std::cos(a1) * 1.22f), Vector3(std::sin(a0) * 1.22f, 1.1f, std::cos(a0) * 1.22f),
               Vector3(0, 0.7f, 0));
    }
    Part("Mount", turret, t);
    // Measured from the turret, so the guns pivot 1.75 above the ground; they rest at a steep
    // angle, ready for aircraft.
    GameObject* barrel = AddMarker("Barrel", turret, Vector3(0, 1.0f, 0.1f), Quaternion::Euler(-35, 0, 0));
    MeshKit g = Kit("Flak Barrels");
    g.SetColor(metal);
    g.Box(Vector3(0, 0, 0), Vector3(0.9f, 0.45f, 1.2f));
    g.SetColor(dark);
    g.Box(Vector3(0, 0.38f, -0.1f), Vector3(0.35f, 0.32f, 0.5f)); // magazine
    for (float s : {-0.28f, 0.28f}) {
        g.Cylinder(Vector3(s, 0, 0.4f), Vector3(s, 0, 1.1f), 0.13f, 0.13f, 10);
        g.Cylinder(Vector3(s, 0, 1.1f), Vector3(s, 0, 3.3f), 0.075f, 0.065f, 10);
        g.Cylinder(Vector3(s, 0, 3.2f), Vector3(s, 0, 3.55f), 0.11f, 0.1f, 10); // flash hider
        GameObject* m = AddMarker("Muzzle", barrel, Vector3(s, 0, 3.6f));
        rig.muzzles.push_back(m->transform());
        GameObject* flash = BuildMuzzleFlash(m);
        flash->SetActive(false);
        rig.muzzleFlashes.push_back(flash);
    }
    Part("Guns", barrel, g);
    rig.turret = turret->transform();
    rig.barrel = barrel->transform();
    // These bounds are typed in by hand and don't follow the mesh, so a change to the shapes needs
    // a matching change here. The volume's height also decides how high the smoke and fire sit.
    rig.radius = 3.8f;
    rig.volumeCenter = Vector3(0, 1.0f, 0);
    rig.volumeSize = Vector3(7.4f, 2.2f, 7.4f);
    rig.gunPoint = Vector3(0, 1.8f, 0);
}

void BuildMissileTruck(GroundUnitRig& rig) {
    const Color32 olive(90, 100, 64), dark(44, 48, 38), tyre(30, 30, 30), hub(80, 84, 70), glass(30, 42, 56);
    MeshKit h = Kit("Truck");
    h.SetColor(dark);
    for (float s : {-0.55f, 0.55f}) h.Box(Vector3(s, 0.85f, -0.4f), Vector3(0.22f, 0.3f, 7.6f)); // frame rails
    h.SetColor(olive);
    // Cab with a raked windscreen and a rounded roof.
    Block(h, 2.2f, 3.9f, 1.85f, 1.25f, 0.85f, 0.5f, 5);
    h.SetColor(glass);
    h.Quad(Vector3(-1.05f, 2.0f, 3.72f), Vector3(1.05f, 2.0f, 3.72f), Vector3(1.0f, 2.5f, 3.35f), Vector3(-1.0f, 2.5f, 3.35f),
           Vector3(0, 1.8f, 2.8f));
    // The side windows are 0.02 outside the cab's half width of 1.25, so the glass doesn't share a
    // plane with the cab wall.
    for (float s : {-1.0f, 1.0f})
        h.Quad(Vector3(s * 1.27f, 1.9f, 3.2f), Vector3(s * 1.27f, 1.9f, 2.5f), Vector3(s * 1.27f, 2.45f, 2.5f),
               Vector3(s * 1.27f, 2.45f, 3.1f), Vector3(0, 1.8f, 2.8f));
    h.SetColor(dark);
    h.Box(Vector3(0, 1.0f, 4.0f), Vector3(2.5f, 0.35f, 0.25f)); // bumper
    h.SetColor(235, 225, 180);
    for (float s : {-0.85f, 0.85f}) h.Cylinder(Vector3(s, 1.3f, 3.9f), Vector3(s, 1.3f, 4.0f), 0.14f, 0.14f, 8);
    h.SetColor(olive);
    // Load bed with the turntable, and stowage lockers.
    h.Box(Vector3(0, 1.2f, -1.2f), Vector3(2.5f, 0.35f, 6.4f));
    for (float s : {-1.0f, 1.0f}) h.Box(Vector3(s * 1.05f, 1.65f, 1.2f), Vector3(0.4f, 0.6f, 1.3f));
    h.SetColor(dark);
    for (float s : {-1.0f, 1.0f}) h.Box(Vector3(s * 1.28f, 1.05f, -0.8f), Vector3(0.05f, 0.3f, 5.0f)); // mud guards
    // One axle under the cab and two under the load. The wheel centre is as high as its radius,
    // 0.6, so the tyres just touch y = 0.
    for (float z : {2.9f, -0.9f, -2.6f})
        for (float s : {-1.0f, 1.0f}) Wheel(h, Vector3(s * 1.1f, 0.6f, z), 0.6f, 0.45f, s, tyre, hub);
    // Radar mast behind the cab.
    h.SetColor(dark);
    h.Cylinder(Vector3(0.9f, 2.0f, 1.8f), Vector3(0.9f, 3.6f, 1.8f), 0.07f, 0.06f, 6);
    h.SetColor(olive);
    h.Box(Vector3(0.9f, 3.7f, 1.8f), Vector3(1.1f, 0.5f, 0.08f), Quaternion::Euler(10, 20, 0));
    Part("Chassis", rig.skin, h);

    // The bed's top is at 1.375, so the turntable starts just above it.
    GameObject* turret = AddMarker("Turret", rig.skin, Vector3(0, 1.4f, -1.8f));
    MeshKit tt = Kit("Launcher Base");
    tt.SetColor(olive);
    tt.Cylinder(Vector3(0, 0, 0), Vector3(0, 0.3f, 0), 1.0f, 0.95f, 16);
    for (float s : {-1.0f, 1.0f}) tt.Box(Vector3(s * 0.7f, 0.65f, 0), Vector3(0.15f, 0.8f, 0.8f));
    Part("Launcher Base", turret, tt);
    GameObject* barrel = AddMarker("Barrel", turret, Vector3(0, 0.95f, 0), Quaternion::Euler(-30, 0, 0));
    MeshKit r = Kit("Launcher");
    r.SetColor(dark);
    r.Box(Vector3(0, 0, 0.8f), Vector3(1.3f, 0.16f, 3.8f));
    // Two columns by two rows. The four missiles are part of the launcher's single mesh, so they
    // elevate with it but can't be hidden one at a time.
    for (float x : {-0.35f, 0.35f})
        for (float y : {0.25f, 0.62f}) Missile(r, Vector3(x, y, -1.0f), 3.9f, 0.15f, Color32(225, 226, 220), Color32(200, 60, 40));
    Part("Rack", barrel, r);
    rig.turret = turret->transform();
    rig.barrel = barrel->transform();
    // Launch points are in front of the upper row alone, right one first, 0.1 ahead of the noses
    // at z = 2.9. No flashes are built for them, so for this unit the flash list doesn't match the
    // muzzle list in length.
    rig.muzzles.push_back(AddMarker("Muzzle", barrel, Vector3(0.35f, 0.62f, 3.0f))->transform());
    rig.muzzles.push_back(AddMarker("Muzzle", barrel, Vector3(-0.35f, 0.62f, 3.0f))->transform());
    rig.radius = 4.5f;
    rig.volumeCenter = Vector3(0, 1.5f, 0);
    rig.volumeSize = Vector3(2.8f, 3.0f, 8.6f);
    // Directly above the turntable, with the turret's x and z; moving the turret means moving this
    // too.
    rig.gunPoint = Vector3(0, 2.6f, -1.8f);
}

void BuildTank(GroundUnitRig& rig) {
    const Color32 olive(92, 102, 66), dark(44, 48, 38), track(36, 36, 34), hub(74, 80, 62);
    MeshKit h = Kit("Tank Hull");
    h.SetColor(olive);
    // Hull: sloped glacis, flat deck, a rear plate that leans in.
    h.Loft({{3.4f, 0.95f, 1.3f, 0.12f, 8},
            {3.1f, 1.15f, 1.45f, 0.38f, 8},
            {1.9f, 1.3f, 1.5f, 0.55f, 8},
            {-2.7f, 1.3f, 1.5f, 0.55f, 8},
            {-3.1f, 1.2f, 1.45f, 0.45f, 8}},
           16);
    // Track runs and side skirts.
    for (float s : {-1.0f, 1.0f}) {
        h.SetColor(track);
        h.Loft({{3.3f, 0.7f, 0.35f, 0.28f, 3}, {2.9f, 0.5f, 0.36f, 0.48f, 4}, {-2.9f, 0.5f, 0.36f, 0.48f, 4},
                {-3.3f, 0.65f, 0.35f, 0.35f, 3}},
               12, Vector3(s * 1.65f, 0, 0));
        // Six wheels spaced evenly from z = -2.4 to 2.4. The track run is a closed solid 0.72
        // wide, so the wheels are made 0.74 wide to show on its outer face; at 0.72 or less they
        // would be buried in it.
        for (int w = 0; w < 6; ++w)
            Wheel(h, Vector3(s * 1.65f, 0.42f, -2.4f + w * 0.96f), 0.36f, 0.74f, s, Color32(52, 54, 48), hub);
        // Needed because Wheel leaves its hub colour set.
        h.SetColor(olive);
        h.Box(Vector3(s * 2.0f, 1.05f, 0.1f), Vector3(0.06f, 0.45f, 5.8f));
    }
    h.SetColor(dark);
    h.Box(Vector3(0, 1.9f, -2.4f), Vector3(2.0f, 0.1f, 1.0f)); // engine grille
    for (float s : {-0.7f, 0.7f}) h.Cylinder(Vector3(s, 1.6f, -3.1f), Vector3(s, 1.6f, -3.3f), 0.12f, 0.12f, 8);
    // Stowage boxes and tow cables on the fenders.
    h.SetColor(olive);
    for (float s : {-1.0f, 1.0f}) h.Box(Vector3(s * 1.55f, 1.95f, -1.6f), Vector3(0.55f, 0.3f, 1.2f));
    Part("Hull", rig.skin, h);

    // The height is exactly the hull's deck, 1.3 + 0.55 = 1.85, so a taller or lower hull needs a
    // new value here.
    GameObject* turret = AddMarker("Turret", rig.skin, Vector3(0, 1.85f, -0.3f));
    MeshKit t = Kit("Tank Turret");
    t.SetColor(olive);
    t.Loft({{1.7f, 0.3f, 0.5f, 0.2f, 3},
            {1.2f, 0.4f, 1.05f, 0.38f, 3},
            {0.0f, 0.42f, 1.3f, 0.42f, 3.5f},
            {-1.3f, 0.42f, 1.2f, 0.4f, 4},
            {-2.0f, 0.4f, 0.95f, 0.34f, 5}},
           16);
    t.SetColor(dark);
    t.Cylinder(Vector3(0.5f, 0.75f, -0.5f), Vector3(0.5f, 1.0f, -0.5f), 0.38f, 0.34f, 12); // commander's cupola
    t.Cylinder(Vector3(0.5f, 1.0f, -0.5f), Vector3(0.5f, 1.06f, -0.5f), 0.36f, 0.2f, 12);
    t.Cylinder(Vector3(0.5f, 1.15f, -0.35f), Vector3(0.5f, 1.15f, 0.6f), 0.04f, 0.035f, 6); // machine gun
    t.Cylinder(Vector3(-0.7f, 0.75f, -1.5f), Vector3(-0.72f, 3.3f, -1.55f), 0.02f, 0.01f, 4); // antenna
    t.SetColor(olive);
    t.Box(Vector3(0, 0.4f, -2.1f), Vector3(1.7f, 0.5f, 0.4f)); // bustle rack
    Part("Turret Body", turret, t);
    GameObject* barrel = AddMarker("Barrel", turret, Vector3(0, 0.42f, 1.6f), Quaternion::Euler(-8, 0, 0));
    MeshKit g = Kit("Tank Gun");
    g.SetColor(olive);
    // The mantlet reaches both ahead of and behind the pivot, so it still covers the gun's root
    // when the barrel is raised or lowered.
    g.Loft({{0.35f, 0, 0.36f, 0.3f, 3}, {-0.2f, 0, 0.42f, 0.36f, 3}}, 12); // mantlet
    g.Cylinder(Vector3(0, 0, 0.3f), Vector3(0, 0, 4.6f), 0.13f, 0.1f, 12);
    g.Cylinder(Vector3(0, 0, 2.2f), Vector3(0, 0, 2.8f), 0.18f, 0.18f, 12); // fume extractor
    g.SetColor(dark);
    g.Cylinder(Vector3(0, 0, 4.5f), Vector3(0, 0, 4.85f), 0.17f, 0.16f, 12); // muzzle brake
    Part("Gun", barrel, g);
    rig.turret = turret->transform();
    rig.barrel = barrel->transform();
    GameObject* m = AddMarker("Muzzle", barrel, Vector3(0, 0, 4.9f));
    rig.muzzles.push_back(m->transform());
    GameObject* flash = BuildMuzzleFlash(m);
    flash->SetActive(false);
    rig.muzzleFlashes.push_back(flash);
    rig.radius = 4.0f;
    // The box takes in the hull and turret but not the whole gun, which at rest reaches to about z
    // = 6.1 while the box ends at 3.5.
    rig.volumeCenter = Vector3(0, 1.3f, 0);
    rig.volumeSize = Vector3(4.1f, 2.7f, 7.0f);
    rig.gunPoint = Vector3(0, 2.3f, -0.3f);
}

// One builder serves both sizes. Most positions along and across the ship are fractions of len and
// beam, while heights are offsets from deckY and many fittings have fixed sizes, so changing len
// moves the fittings without scaling them.
void BuildShip(GroundUnitRig& rig, bool big) {
    const Color32 grey(128, 136, 144), light(160, 166, 172), deck(104, 98, 90), dark(52, 56, 60), red(128, 38, 34);
    const float len = big ? 56.0f : 22.0f, beam = big ? 7.2f : 4.4f, depth = big ? 5.2f : 2.6f;
    const float deckY = depth * 0.5f;
    // BuildGroundUnit reads this after the builder returns, to pick the sinking clip and the lower
    // effect height.
    rig.isShip = true;
    MeshKit h = Kit(big ? "Destroyer Hull" : "Boat Hull");
    h.SetColor(grey);
    Hull(h, len, beam, depth, big ? 1.4f : 0.6f);
    h.SetColor(red); // boot topping under the water line
    // A second hull 1% wider stands out from the grey plating amidships instead of flickering
    // against it, and 1.5% less length keeps its ends inside.
    Hull(h, len * 0.985f, beam * 1.01f, depth * 0.42f, 0.0f);
    h.SetColor(light);
    h.Box(Vector3(0, deckY - 0.2f, len * 0.47f), Vector3(0.1f, 0.5f, 0.5f)); // stem
    Part("Hull", rig.skin, h);

    MeshKit s = Kit(big ? "Destroyer Decks" : "Boat Decks");
    s.SetColor(deck);
    // The planking is 0.05 thick and its top is at deckY + 0.055; fittings laid on the deck are
    // measured against that.
    s.Box(Vector3(0, deckY + 0.03f, -len * 0.04f), Vector3(beam * 0.84f, 0.05f, len * 0.82f));
    s.SetColor(light);
    // Rails along the deck edge.
    for (float side : {-1.0f, 1.0f})
        s.Box(Vector3(side * beam * 0.43f, deckY + 0.5f, -len * 0.05f), Vector3(0.03f, 0.03f, len * 0.74f));
    if (big) {
        // Forward superstructure with the bridge, a lattice mast, the funnel, the after deckhouse.
        s.SetColor(light);
        Block(s, len * 0.02f, len * 0.16f, deckY + 1.7f, beam * 0.36f, 1.7f, 0.4f);
        // The bridge's floor is at deckY + 3.35, sunk 0.05 into the block below, whose roof is at
        // 3.4. The mast legs at 4.8 are likewise sunk into the bridge roof at 4.85, so no gaps
        // show.
        Block(s, len * 0.07f, len * 0.15f, deckY + 4.1f, beam * 0.3f, 0.75f, 0.6f);
        // The bridge's lean of 0.6 drops its front edge by 0.36 to deckY + 4.49. The window strip
        // is 0.45 high and centred on 4.2, so its top at 4.425 still fits on the face.
        Windows(s, len * 0.15f, deckY + 4.2f, beam * 0.3f, len * 0.07f);
        s.SetColor(light);
        for (float side : {-1.0f, 1.0f}) s.Box(Vector3(side * beam * 0.38f, deckY + 4.0f, len * 0.13f), Vector3(1.0f, 0.1f, 1.2f));
        s.SetColor(grey);
        // Two legs side by side and a third further aft draw together near deckY + 12.5 to form a
        // tripod.
        for (float side : {-1.0f, 1.0f})
            s.Cylinder(Vector3(side * 0.6f, deckY + 4.8f, len * 0.09f), Vector3(side * 0.1f, deckY + 12.5f, len * 0.09f), 0.12f, 0.08f, 6);
        s.Cylinder(Vector3(0, deckY + 4.8f, len * 0.07f), Vector3(0, deckY + 12.5f, len * 0.09f), 0.12f, 0.08f, 6);
        s.Box(Vector3(0, deckY + 10.5f, len * 0.09f), Vector3(3.6f, 0.12f, 0.12f));
        s.SetColor(dark);
        s.Box(Vector3(0, deckY + 11.6f, len * 0.09f), Vector3(2.2f, 0.7f, 0.12f), Quaternion::Euler(0, 25, 0)); // radar
        s.Sphere(Vector3(0, deckY + 6.3f, len * 0.12f), Vector3(1.0f, 0.9f, 1.0f), 12, 8); // fire-control dome
        s.SetColor(light);
        s.Loft({{-len * 0.02f, deckY + 3.5f, 1.3f, 2.3f, 3}, {-len * 0.09f, deckY + 3.5f, 1.2f, 2.2f, 3}}, 14);
        s.SetColor(dark);
        s.Loft({{-len * 0.03f, deckY + 5.9f, 1.05f, 0.15f, 3}, {-len * 0.08f, deckY + 5.9f, 0.95f, 0.15f, 3}}, 14); // funnel cap
        s.SetColor(light);
        Block(s, -len * 0.3f, -len * 0.12f, deckY + 1.3f, beam * 0.32f, 1.3f);
        // Close-in gun dome on the deckhouse, lifeboats in their davits.
        s.SetColor(235, 235, 228);
        s.Sphere(Vector3(0, deckY + 3.6f, -len * 0.22f), Vector3(0.7f, 0.8f, 0.7f), 12, 8);
        s.SetColor(dark);
        s.Cylinder(Vector3(0, deckY + 3.4f, -len * 0.22f + 0.5f), Vector3(0, deckY + 3.4f, -len * 0.22f + 1.6f), 0.1f, 0.1f, 6);
        s.SetColor(220, 110, 40);
        for (float side : {-1.0f, 1.0f})
            s.Loft({{-len * 0.05f, deckY + 2.0f, 0.55f, 0.4f, 2.5f}, {-len * 0.11f, deckY + 2.0f, 0.55f, 0.4f, 2.5f}}, 10,
                   Vector3(side * (beam * 0.36f + 0.5f), 0, 0));
        // Helicopter deck markings aft.
        s.SetColor(200, 200, 190);
        // The marks start at deckY + 0.06, a hair above the planking, so they stay visible.
        s.Box(Vector3(0, deckY + 0.07f, -len * 0.4f), Vector3(beam * 0.7f, 0.02f, 0.15f));
        s.Box(Vector3(0, deckY + 0.07f, -len * 0.4f), Vector3(0.15f, 0.02f, 4.0f));
        // Missile cells forward of the bridge.
        s.SetColor(86, 92, 98);
        s.Box(Vector3(0, deckY + 0.3f, len * 0.21f), Vector3(3.0f, 0.5f, 2.6f));
        s.SetColor(dark);
        // Twelve lids, spaced evenly about the centre of the cell block and resting on its top at
        // deckY + 0.55.
        for (int cx = 0; cx < 4; ++cx)
            for (int cz = 0; cz < 3; ++cz)
                s.Box(Vector3(-1.05f + cx * 0.7f, deckY + 0.56f, len * 0.21f - 0.8f + cz * 0.8f), Vector3(0.55f, 0.02f, 0.6f));
    } else {
        s.SetColor(light);
        Block(s, -len * 0.12f, len * 0.08f, deckY + 1.0f, beam * 0.32f, 1.0f, 0.5f);
        Windows(s, len * 0.08f, deckY + 1.4f, beam * 0.32f, len * 0.12f);
        s.SetColor(grey);
        s.Cylinder(Vector3(0, deckY + 2.0f, -len * 0.06f), Vector3(0, deckY + 6.0f, -len * 0.06f), 0.09f, 0.06f, 6);
        s.Box(Vector3(0, deckY + 5.0f, -len * 0.06f), Vector3(1.6f, 0.08f, 0.08f));
        s.SetColor(dark);
        s.Box(Vector3(0, deckY + 5.6f, -len * 0.06f), Vector3(1.2f, 0.3f, 0.1f), Quaternion::Euler(0, 30, 0));
        s.SetColor(220, 110, 40);
        s.Loft({{-len * 0.2f, deckY + 0.5f, 0.45f, 0.3f, 2.5f}, {-len * 0.32f, deckY + 0.5f, 0.45f, 0.3f, 2.5f}}, 10); // raft
        s.SetColor(dark);
        for (float side : {-1.0f, 1.0f})
            s.Cylinder(Vector3(side * 0.9f, deckY + 0.2f, -len * 0.42f), Vector3(side * 0.9f, deckY + 1.2f, -len * 0.42f), 0.08f, 0.06f, 6);
    }
    Part("Superstructure", rig.skin, s);

    // The length factors 0.31 and 0.28 appear again in gunPoint below, so the two have to change
    // together.
    GameObject* turret = DeckGun(rig, rig.skin, Vector3(0, deckY + 0.05f, len * (big ? 0.31f : 0.28f)), big ? 1.5f : 0.75f,
                                 big ? 1 : 2, grey);
    (void)turret;
    // The wake hangs under the root and not under Skin, so it stays level on the water while the
    // death clip rolls and sinks the hull.
    rig.waterLine = BuildEffect(EffectKind::WaterWake, rig.root);
    rig.waterLine->transform()->SetLocalPosition(Vector3(0, 0.1f, len * 0.45f));
    rig.radius = big ? 26.0f : 10.0f;
    rig.volumeCenter = Vector3(0, deckY * 0.6f, 0);
    // The extra 5 or 2 over the hull's depth takes in the lower superstructure; the masts rise out
    // of the box.
    rig.volumeSize = Vector3(beam, depth + (big ? 5.0f : 2.0f), len);
    rig.gunPoint = Vector3(0, deckY + (big ? 2.2f : 1.2f), len * (big ? 0.31f : 0.28f));
}

} // namespace

// This count, the name table with its range check, and the switch in BuildGroundUnit have to agree
// when a kind is added.
int GroundUnitModelCount() { return 5; }

// Any number outside 0 to 4, negative ones included, gets a name made from the number, so the
// table is not read out of range.
std::string GroundUnitName(int kind) {
    static const char* names[] = {"Flak Gun", "Missile Truck", "Tank", "Patrol Boat", "Destroyer"};
    return kind >= 0 && kind < 5 ? names[kind] : "Ground Unit " + std::to_string(kind);
}

// Creates the root and its Skin child, lets the chosen builder fill Skin, then adds effects and
// animator. An unknown kind isn't refused: it returns a rig with an empty Skin, the default bounds
// and no turret, but still with effects and an animator.
GroundUnitRig BuildGroundUnit(int kind, GameObject* parent) {
    GroundUnitRig rig;
    rig.root = GameObject::Create(GroundUnitName(kind), parent);
    rig.skin = GameObject::Create("Skin", rig.root);
    bool hasTurret = true;
    switch (kind) {
    case 0: BuildFlak(rig); break;
    case 1: BuildMissileTruck(rig); break;
    case 2: BuildTank(rig); break;
    case 3: BuildShip(rig, false); break;
    case 4: BuildShip(rig, true); break;
    default: hasTurret = false; break;
    }
    // Depends on the volume the builder has just set: a tank gives 2.7 x 0.8 = 2.16, the destroyer
    // 10.2 x 0.7 = 7.14. Ships use the smaller share because their volume reaches well below the
    // water.
    const float fxY = rig.isShip ? rig.volumeSize.y * 0.7f : rig.volumeSize.y * 0.8f;
    // All three damage effects are built up front and hidden, so showing one later needs no
    // building. They hang on the root, so they don't tip or sink with Skin when the unit dies.
    rig.effHalfLife = BuildEffect(EffectKind::DamageSmoke, rig.root);
    rig.effHalfLife->transform()->SetLocalPosition(Vector3(0.3f, fxY, 0));
    rig.effHalfLife->SetActive(false);
    rig.effMoreLife = BuildEffect(EffectKind::DamageFire, rig.root);
    rig.effMoreLife->transform()->SetLocalPosition(Vector3(-0.4f, fxY * 0.85f, -0.5f));
    rig.effMoreLife->SetActive(false);
    rig.effDeadLife = BuildEffect(EffectKind::BurningWreck, rig.root);
    rig.effDeadLife->transform()->SetLocalPosition(Vector3(0, fxY * 0.6f, 0));
    rig.effDeadLife->SetActive(false);
    // The animator sits on the root because the clip paths begin at Skin. Each unit gets a
    // controller of its own, and the turret curves are left out for ships, whose turret goes down
    // with the hull as a child of Skin.
    rig.animator = rig.root->AddComponent<engine::Animator>(DeathController(rig.isShip, hasTurret && !rig.isShip));
    return rig;
}

} // namespace content
