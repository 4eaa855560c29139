/*
 * Builds two models from procedural geometry: an aircraft hangar with its camera and prize
 * markers, and an animated ground crew figure. Each part is shaped in a MeshKit, finished into a
 * mesh and hung under a root object with a material fetched by name, so many parts draw with the
 * same one. The room uses one local frame: x across, y up, z towards the open door, floor at zero.
 * BuildHangar places the promo marker before the cameras because they are aimed at it.
 * BuildGroundCrew names its objects first, then addresses those names in its animation curves.
 */
#include "content/models/Library.h"
#include "content/models/MeshKit.h"
#include "content/models/Units.h"

#include "engine/Transform.h"
#include "engine/render/Light.h"

#include <algorithm>
#include <cmath>

namespace content {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::GameObject;

namespace {

// Paints the concrete once and keeps it in a function-local static, so later calls return the same
// texture without running the pixel loop again.
engine::TexturePtr FloorTexture() {
    static engine::TexturePtr tex;
    if (tex) return tex;
    const int n = 512;
    tex = std::make_shared<engine::Texture2D>(n, n);
    tex->name = "Hangar Floor";
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
            // Fbm and Hash01 both return 0 to 1, so the base grey runs from 0.44 to 0.61 before
            // any darkening. The period of 12 equals the factor on u and v, which makes the coarse
            // noise meet itself at opposite edges of the texture.
            float f = 0.44f + 0.12f * Fbm(u * 12, v * 12, 4, 4, 12) + 0.05f * Hash01(x, y, 9);
            // Slab joints.
            if (x % 128 < 2 || y % 128 < 2) f *= 0.75f;
            // Oil stains.
            float stain = Fbm(u * 5 + 2, v * 5, 8, 3, 5);
            // The stain is a hard threshold that scales f, so it stacks with a joint: a joint
            // texel inside a stain keeps 0.75 * 0.82 = 0.615 of its brightness.
            if (stain > 0.62f) f *= 0.82f;
            engine::Color c(f * 0.98f, f * 0.97f, f * 0.94f, 1);
            // Painted parking lines: yellow.
            float lx = std::fabs(u - 0.5f);
            // Paint replaces the concrete colour instead of tinting it, so joints and stains do
            // not show through. The first test gives two strips, u 0.02 to 0.04 and 0.96 to 0.98;
            // the second gives one band ten texels high across the middle.
            if ((lx > 0.46f && lx < 0.48f) || (std::fabs(v - 0.5f) < 0.01f)) c = engine::Color(0.85f, 0.68f, 0.1f, 1);
            tex->SetPixel(x, y, engine::Color32(c));
        }
    tex->Apply();
    return tex;
}

// Colour comes from the mesh vertices, so the material stays white and the shell, mark, clutter,
// prize and crew can share it. Each call writes the same glossiness to the same cached object.
engine::MaterialPtr Props() {
    auto m = SharedMaterial("Hangar Props", engine::ShaderKind::Lit, engine::Color::white);
    m->glossiness = 0.2f;
    return m;
}

} // namespace

HangarRoom BuildHangar(GameObject* parent) {
    HangarRoom room;
    room.root = GameObject::Create("Hangar Room", parent);
    // The shell, windows and lamps are placed from these sizes, but the clutter, prize and cameras
    // use fixed coordinates and the hazard stripes a fixed count, so a change of size means
    // revisiting those as well.
    const float W = 44.0f, D = 40.0f, H = 13.0f; // width (x), depth (z), wall height
    // Floor.
    {
        MeshKit f("Hangar Floor");
        // The UV bounds equal the slab's corners in x and z, so planar mapping stretches the
        // texture once over the whole floor.
        f.uvMin = Vector2(-W * 0.5f, -D * 0.5f);
        f.uvMax = Vector2(W * 0.5f, D * 0.5f);
        f.SetColor(255, 255, 255);
        f.Quad(Vector3(-W * 0.5f, 0, -D * 0.5f), Vector3(W * 0.5f, 0, -D * 0.5f), Vector3(W * 0.5f, 0, D * 0.5f), Vector3(-W * 0.5f, 0, D * 0.5f),
               Vector3(0, -1, 0));
        // Apron outside the door.
        f.planarUv = false;
        f.SetColor(92, 94, 96);
        // The apron lies 0.02 below the floor and the ground 0.3 below it, so the ground can pass
        // under both without sharing a plane. The last argument is a point on the hidden side: at
        // y = -1, under the apron, it makes the quad face up.
        f.Quad(Vector3(-90, -0.02f, D * 0.5f), Vector3(90, -0.02f, D * 0.5f), Vector3(90, -0.02f, 220), Vector3(-90, -0.02f, 220), Vector3(0, -1, 100));
        f.SetColor(80, 110, 60);
        f.Quad(Vector3(-900, -0.3f, -900), Vector3(900, -0.3f, -900), Vector3(900, -0.3f, 900), Vector3(-900, -0.3f, 900), Vector3(0, -10, 0));
        auto mat = SharedMaterial("Hangar Floor", engine::ShaderKind::Lit, engine::Color::white, FloorTexture());
        mat->glossiness = 0.35f;
        GameObject* go = AddMeshObject("Floor", room.root, f.Finish(), mat);
        go->GetComponent<engine::MeshRenderer>()->noBatching = true;
    }
    // Walls with ribs, an arched roof with trusses, and an open front door.
    {
        MeshKit w("Hangar Shell");
        w.planarUv = false;
        const Color32 wall(104, 114, 122), rib(150, 156, 160), roof(120, 126, 132), beam(70, 62, 54);
        w.SetColor(wall);
        // The wall boxes are 0.4 thick and shifted 0.2 outwards, so their inner faces land on the
        // floor's edge, here z = -20. The extra 0.8 of width reaches the outer faces of the side
        // walls and closes the corners.
        w.Box(Vector3(0, H * 0.5f + 1.0f, -D * 0.5f - 0.2f), Vector3(W + 0.8f, H + 1.0f, 0.4f));
        for (float s : {-1.0f, 1.0f}) w.Box(Vector3(s * (W * 0.5f + 0.2f), H * 0.5f + 0.5f, 0), Vector3(0.4f, H + 1.0f, D + 0.8f));
        // A darker dado band along the lower walls.
        w.SetColor(58, 70, 66);
        w.Box(Vector3(0, 1.2f, -D * 0.5f + 0.05f), Vector3(W, 2.4f, 0.1f));
        for (float s : {-1.0f, 1.0f}) w.Box(Vector3(s * (W * 0.5f - 0.05f), 1.2f, 0), Vector3(0.1f, 2.4f, D));
        // Hazard stripes along the dado's top edge.
        for (int i = 0; i < 44; ++i) {
            // Each stripe is 1 wide and there are 44, which matches W: the centres run from x =
            // -21.5 to 21.5. Their front stands 0.03 ahead of the dado, so the band is not buried
            // in it where the two overlap.
            w.SetColor(i % 2 ? Color32(230, 180, 30) : Color32(30, 30, 30));
            w.Box(Vector3(-W * 0.5f + (i + 0.5f), 2.5f, -D * 0.5f + 0.08f), Vector3(1.0f, 0.22f, 0.1f));
        }
        w.SetColor(rib);
        // The last index is included, so ribs stand at both ends of the wall: eleven per side, 4
        // apart. The windows further down use the same divisions with a half step added, which
        // centres them between the ribs.
        for (int i = 0; i <= 10; ++i) {
            float z = -D * 0.5f + D * i / 10.0f;
            for (float s : {-1.0f, 1.0f}) w.Box(Vector3(s * (W * 0.5f - 0.15f), H * 0.5f, z), Vector3(0.3f, H, 0.35f));
        }
        for (int i = 0; i <= 12; ++i) w.Box(Vector3(-W * 0.5f + W * i / 12.0f, H * 0.5f, -D * 0.5f + 0.1f), Vector3(0.35f, H, 0.3f));
        // Roof: an arch of flat strips.
        const int strips = 14;
        const float rise = 7.0f;
        for (int i = 0; i < strips; ++i) {
            // The angle sweeps half a turn, and the minus on the cosine starts it at the negative
            // x wall: strip 0 begins at x = -22, y = 13, and strips 6 and 7 meet at the crown, x =
            // 0, y = 20.
            float a0 = 3.14159f * i / strips, a1 = 3.14159f * (i + 1) / strips;
            Vector3 p0(-std::cos(a0) * W * 0.5f, H + std::sin(a0) * rise, 0), p1(-std::cos(a1) * W * 0.5f, H + std::sin(a1) * rise, 0);
            w.SetColor(i % 2 ? roof : Color32(150, 156, 160));
            // The facing point adds up to y = H + 30 = 43, above the arch, so the strips around
            // the crown are turned down towards the room instead of up to the sky.
            w.Quad(p0 + Vector3(0, 0, -D * 0.5f), p1 + Vector3(0, 0, -D * 0.5f), p1 + Vector3(0, 0, D * 0.5f), p0 + Vector3(0, 0, D * 0.5f),
                   Vector3(0, H - 30.0f, 0) + Vector3(0, 60, 0));
        }
        // Front gable above the door and door leaves pushed aside.
        w.SetColor(wall);
        for (int i = 0; i < strips; ++i) {
            float a0 = 3.14159f * i / strips, a1 = 3.14159f * (i + 1) / strips;
            Vector3 p0(-std::cos(a0) * W * 0.5f, H + std::sin(a0) * rise, D * 0.5f), p1(-std::cos(a1) * W * 0.5f, H + std::sin(a1) * rise, D * 0.5f);
            // The gable repeats the roof's angles, so its top edge follows the arch strip by
            // strip. Its facing point lies 10 beyond the door, which turns the panels inwards; the
            // rear gable does the same with a point behind the back wall.
            w.Quad(p0, p1, Vector3(p1.x, H - 1.5f, D * 0.5f), Vector3(p0.x, H - 1.5f, D * 0.5f), Vector3(0, H, D * 0.5f + 10.0f));
            Vector3 b0(p0.x, p0.y, -D * 0.5f), b1(p1.x, p1.y, -D * 0.5f);
            w.Quad(b0, b1, Vector3(b1.x, H - 0.5f, -D * 0.5f), Vector3(b0.x, H - 0.5f, -D * 0.5f), Vector3(0, H, -D * 0.5f - 10.0f));
        }
        // The header fills y 11.5 to 13, starting where the gable panels end, which leaves a door
        // opening 11.5 high.
        w.Box(Vector3(0, H - 0.75f, D * 0.5f), Vector3(W, 1.5f, 0.4f));
        w.SetColor(112, 124, 118);
        // Each leaf covers x 16 to 22 on its own side, so 32 of the 44 stay open between them.
        for (float s : {-1.0f, 1.0f}) w.Box(Vector3(s * (W * 0.5f - 3.0f), (H - 1.5f) * 0.5f, D * 0.5f - 0.6f), Vector3(6.0f, H - 1.5f, 0.3f));
        // Trusses.
        w.SetColor(beam);
        // Running from 1 to 5 keeps beams off the end walls. The lamps repeat this formula for z
        // so that each row hangs under a beam; change both together.
        for (int i = 1; i < 6; ++i) {
            float z = -D * 0.5f + D * i / 6.0f;
            w.Box(Vector3(0, H + 0.2f, z), Vector3(W, 0.35f, 0.35f));
            for (int k = 0; k < 6; ++k) {
                float x = -W * 0.5f + W * (k + 0.5f) / 6.0f;
                w.Box(Vector3(x, H + 2.0f, z), Vector3(0.2f, 3.6f, 0.2f), Quaternion::Euler(0, 0, k % 2 ? 35.0f : -35.0f));
            }
        }
        GameObject* go = AddMeshObject("Shell", room.root, w.Finish(), Props());
        go->GetComponent<engine::MeshRenderer>()->noBatching = true;
    }
    // Windows high on the walls: the daylight outside.
    {
        MeshKit g("Hangar Windows");
        g.planarUv = false;
        g.SetColor(200, 224, 246);
        for (int i = 0; i < 10; ++i) {
            float z = -D * 0.5f + D * (i + 0.5f) / 10.0f;
            // Panes are 0.08 thick and centred 0.02 inside the wall face, so 0.06 stands out into
            // the room and the rest is sunk in the wall.
            for (float s : {-1.0f, 1.0f}) g.Box(Vector3(s * (W * 0.5f - 0.02f), H - 2.2f, z), Vector3(0.08f, 1.6f, 2.6f));
        }
        for (int i = 0; i < 12; ++i) g.Box(Vector3(-W * 0.5f + W * (i + 0.5f) / 12.0f, H - 2.2f, -D * 0.5f + 0.02f), Vector3(2.6f, 1.6f, 0.08f));
        AddMeshObject("Windows", room.root, g.Finish(), SharedMaterial("Window Light", engine::ShaderKind::Unlit, engine::Color(0.95f, 0.98f, 1.0f, 1)));
    }
    {
        // Our squadron's mark on the back wall: a ring, a bar and a star-like dot.
        MeshKit m("Hangar Mark");
        m.planarUv = false;
        const float z = -D * 0.5f + 0.08f, cy = 6.5f;
        for (int i = 0; i < 32; ++i) {
            float a0 = 6.2831853f * i / 32, a1 = 6.2831853f * (i + 1) / 32;
            auto ring = [&](float r0, float r1, Color32 c) {
                m.SetColor(c);
                // With r0 = 0 the two inner corners coincide, so the first triangle of the quad
                // has no area and the second fills the wedge. The facing point behind the wall
                // turns the rings towards the room.
                m.Quad(Vector3(std::cos(a0) * r0, cy + std::sin(a0) * r0, z), Vector3(std::cos(a1) * r0, cy + std::sin(a1) * r0, z),
                       Vector3(std::cos(a1) * r1, cy + std::sin(a1) * r1, z), Vector3(std::cos(a0) * r1, cy + std::sin(a0) * r1, z),
                       Vector3(0, cy, z - 5.0f));
            };
            ring(2.6f, 3.0f, Color32(236, 236, 230));
            ring(1.4f, 2.6f, Color32(36, 110, 70));
            ring(0.0f, 1.4f, Color32(214, 40, 40));
        }
        m.SetColor(236, 236, 230);
        // The bar is 7.2 wide against a ring 6 across, so it sticks out 0.6 on each side. Its
        // front face sits 0.02 ahead of the rings and covers them.
        m.Box(Vector3(0, cy, z + 0.01f), Vector3(7.2f, 0.5f, 0.02f));
        AddMeshObject("Mark", room.root, m.Finish(), Props());
    }
    // Lamps: glowing shades under the trusses.
    {
        MeshKit l("Hangar Lamps");
        l.planarUv = false;
        l.SetColor(255, 246, 220);
        for (int i = 1; i < 6; ++i)
            for (int k = 0; k < 3; ++k) {
                float z = -D * 0.5f + D * i / 6.0f, x = -W * 0.33f + W * 0.33f * k;
                // The radius narrows from 0.9 at the bottom to 0.3 at the top, giving a shade that
                // flares downwards. It ends at y = 12.7, below the beam's underside at about
                // 13.03.
                l.Cylinder(Vector3(x, H - 0.6f, z), Vector3(x, H - 0.3f, z), 0.9f, 0.3f, 10);
            }
        AddMeshObject("Lamps", room.root, l.Finish(), SharedMaterial("Lamp Glow", engine::ShaderKind::Unlit, engine::Color(1.0f, 0.97f, 0.88f, 1)));
    }
    // Clutter: tool carts, crates, drums, a ladder, a tow tractor.
    {
        MeshKit p("Hangar Clutter");
        p.planarUv = false;
        p.SetColor(170, 40, 36);
        p.Box(Vector3(-14, 0.55f, -12), Vector3(1.6f, 1.1f, 0.8f));
        p.Box(Vector3(-12, 0.55f, -13), Vector3(1.6f, 1.1f, 0.8f));
        p.SetColor(120, 96, 60);
        // Integer division sets the height: i / 2 gives levels 0, 0, 1, 1, 2, so the centres are
        // at y = 0.6, 1.8 and 3.0.
        for (int i = 0; i < 5; ++i) p.Box(Vector3(16.0f - (i % 2) * 1.3f, 0.6f + (i / 2) * 1.2f, -14.0f + (i % 3) * 1.3f), Vector3(1.2f, 1.2f, 1.2f));
        p.SetColor(40, 80, 140);
        for (int i = 0; i < 4; ++i) p.Cylinder(Vector3(-18.0f + i * 0.9f, 0, -16), Vector3(-18.0f + i * 0.9f, 1.3f, -16), 0.4f, 0.4f, 10);
        p.SetColor(200, 200, 200);
        p.Box(Vector3(11, 1.6f, 4), Vector3(0.1f, 3.2f, 0.1f));
        p.Box(Vector3(11.8f, 1.6f, 4), Vector3(0.1f, 3.2f, 0.1f));
        for (int r = 0; r < 8; ++r) p.Box(Vector3(11.4f, 0.3f + r * 0.4f, 4), Vector3(0.8f, 0.05f, 0.05f));
        p.SetColor(220, 180, 30);
        p.Box(Vector3(-10, 0.9f, 9), Vector3(1.8f, 0.9f, 3.0f));
        p.Box(Vector3(-10, 1.7f, 8.3f), Vector3(1.6f, 0.8f, 1.2f));
        p.SetColor(30, 30, 30);
        // The wheels' radius and centre height are both 0.45, so they touch the floor at y = 0.
        // They start 0.05 outside the body, whose half width is 0.9.
        for (float z : {8.0f, 10.0f})
            for (float s : {-1.0f, 1.0f}) p.Cylinder(Vector3(-10 + s * 0.95f, 0.45f, z), Vector3(-10 + s * 1.15f, 0.45f, z), 0.45f, 0.45f, 10);
        // A fire extinguisher by the wall.
        p.SetColor(200, 30, 30);
        p.Cylinder(Vector3(-20.5f, 0, -6.0f), Vector3(-20.5f, 0.9f, -6.0f), 0.18f, 0.18f, 8);
        AddMeshObject("Clutter", room.root, p.Finish(), Props());
    }
    {
        MeshKit sh("Fighter Shadow");
        sh.planarUv = false;
        sh.SetColor(0, 0, 0, 210);
        sh.Disc(Vector3(0, 0.02f, 0), 5.5f, 24, Vector3::up);
        engine::MeshPtr m = sh.Finish();
        for (size_t v = 0; v < m->vertices.size(); ++v) {
            // Distance from the centre as a fraction of the radius. The 5.5 here must match the
            // radius given to Disc, or the fade would end short of the rim or be cut off by it.
            float r = std::sqrt(m->vertices[v].x * m->vertices[v].x + m->vertices[v].z * m->vertices[v].z) / 5.5f;
            // Alpha falls from 210 at the centre to 0 at the rim. The disc has vertices only in
            // those two places, so the gradient between them comes from interpolation across the
            // triangles.
            m->colors[v].a = static_cast<uint8_t>(210 * std::clamp(1.0f - r * r, 0.0f, 1.0f));
        }
        auto mat = SharedMaterial("Blob Shadow", engine::ShaderKind::Transparent, engine::Color(1, 1, 1, 1));
        GameObject* go = AddMeshObject("Shadow", room.root, m, mat);
        // Scaling makes the round disc an ellipse, 4.4 by 7.15 in half lengths, with the long side
        // on its local z. The yaw of 75 degrees repeats the fighterSpot marker's, so turning one
        // without the other would leave the shadow askew.
        go->transform()->SetLocalScale(Vector3(0.8f, 1, 1.3f));
        go->transform()->SetLocalRotation(Quaternion::Euler(0, 75, 0));
    }
    room.fighterSpot = AddMarker("FighterSpot", room.root, Vector3(0, 0, 0), Quaternion::Euler(0, 75, 0))->transform();
    // This marker has to exist before the two cameras below, since both take their rotation from
    // its position.
    room.promoTarget = AddMarker("PromoTarget", room.root, Vector3(0, 1.6f, 0))->transform();
    room.cameraHome = AddMarker("TranAirPlaneCam", room.root, Vector3(9.0f, 4.0f, 13.0f))->transform();
    room.cameraHome->LookAt(room.promoTarget->position());
    room.buyCamera = AddMarker("BuyAnimationCamera", room.root, Vector3(-6.0f, 2.0f, 10.0f))->transform();
    room.buyCamera->LookAt(room.promoTarget->position());
    // The special prize: a wrapped crate on a plinth in the open floor beside the fighter.
    // The home screen's prize icon hangs just over its bow, so it reads as this crate's
    // label rather than a star dropped on the floor.
    const Vector3 prizeAt(-8.0f, 0.0f, 2.0f);
    {
        MeshKit k("Special Prize");
        k.planarUv = false;
        k.SetColor(46, 52, 64);
        k.Cylinder(prizeAt, prizeAt + Vector3(0, 0.2f, 0), 0.95f, 0.9f, 20);
        // base repeats the plinth's height of 0.2, so the crate rests on it: the middle is at y =
        // 0.7 and the lid at y = 1.2.
        const float box = 1.0f, base = 0.2f;
        const Vector3 mid = prizeAt + Vector3(0, base + box * 0.5f, 0);
        k.SetColor(196, 34, 48);
        k.Box(mid, Vector3(box, box, box));
        // Gold ribbons round the crate both ways, and a bow on the lid.
        k.SetColor(240, 196, 60);
        // Each ribbon is 0.03 larger than the crate along two axes, so it stands 0.015 proud of
        // the faces instead of sharing their planes.
        k.Box(mid, Vector3(box + 0.03f, box + 0.03f, 0.18f));
        k.Box(mid, Vector3(0.18f, box + 0.03f, box + 0.03f));
        const Vector3 lid = prizeAt + Vector3(0, base + box, 0);
        k.Sphere(lid + Vector3(-0.16f, 0.09f, 0), Vector3(0.19f, 0.1f, 0.09f), 10, 6);
        k.Sphere(lid + Vector3(0.16f, 0.09f, 0), Vector3(0.19f, 0.1f, 0.09f), 10, 6);
        AddMeshObject("Special Prize", room.root, k.Finish(), Props());
        // The marker floats 0.7 above the lid, at y = 1.9 in the room, which clears the bow's top
        // at about 1.39.
        room.specialPrize =
            AddMarker("TransSpecialPrize", room.root, lid + Vector3(0, 0.7f, 0))->transform();
    }
    return room;
}

GameObject* BuildGroundCrew(GameObject* parent) {
    GameObject* root = GameObject::Create("Worker", parent);
    const Color32 suit(52, 84, 56), vest(236, 120, 24), skin(214, 170, 130), boots(36, 30, 26), cap(40, 48, 60);
    auto mat = Props();
    // Gives each body part its own mesh in the local space of the object it hangs from, so moving
    // that object moves the part. The one material captured here serves the whole figure.
    auto part = [&](const std::string& name, GameObject* at, const std::function<void(MeshKit&)>& build) {
        MeshKit k(name);
        k.planarUv = false;
        build(k);
        return AddMeshObject(name, at, k.Finish(), mat);
    };
    // The body's origin is at hip height, so the sway turns the torso, head and arms about the
    // hips.
    GameObject* body = AddMarker("Body", root, Vector3(0, 0.95f, 0));
    part("Torso", body, [&](MeshKit& k) {
        k.SetColor(suit);
        k.Cylinder(Vector3(0, 0, 0), Vector3(0, 0.66f, 0), 0.19f, 0.23f, 10);
        k.SetColor(vest);
        k.Cylinder(Vector3(0, 0.26f, 0), Vector3(0, 0.6f, 0), 0.215f, 0.245f, 10);
    });
    GameObject* head = AddMarker("Head", body, Vector3(0, 0.82f, 0));
    part("HeadMesh", head, [&](MeshKit& k) {
        k.SetColor(skin);
        k.Sphere(Vector3(0, 0.1f, 0), Vector3(0.11f, 0.13f, 0.12f), 10, 6);
        k.SetColor(cap);
        k.Sphere(Vector3(0, 0.17f, -0.01f), Vector3(0.125f, 0.08f, 0.13f), 10, 5);
        k.Box(Vector3(0, 0.15f, 0.12f), Vector3(0.2f, 0.02f, 0.1f));
        k.SetColor(30, 30, 30);
        k.Box(Vector3(0, 0.12f, 0.0f), Vector3(0.25f, 0.06f, 0.06f)); // ear defenders
    });
    for (float s : {-1.0f, 1.0f}) {
        // The marker sits at the shoulder and the mesh hangs down from it, so a rotation of the
        // marker swings the whole arm. The clips below look these names up by path, such as
        // Body/ArmL, so a rename must be made in both places.
        GameObject* arm = AddMarker(s < 0 ? "ArmL" : "ArmR", body, Vector3(s * 0.27f, 0.6f, 0));
        part("ArmMesh", arm, [&](MeshKit& k) {
            k.SetColor(suit);
            k.Cylinder(Vector3(0, 0, 0), Vector3(s * 0.04f, -0.3f, 0), 0.065f, 0.055f, 8);
            k.Cylinder(Vector3(s * 0.04f, -0.3f, 0), Vector3(s * 0.05f, -0.56f, 0.04f), 0.055f, 0.045f, 8);
            k.SetColor(220, 60, 30); // marshalling paddles' handle and glove
            k.Sphere(Vector3(s * 0.05f, -0.6f, 0.05f), Vector3(0.05f, 0.06f, 0.05f), 6, 4);
            k.Box(Vector3(s * 0.05f, -0.72f, 0.05f), Vector3(0.04f, 0.16f, 0.18f));
        });
        // Legs hang from the root and not from the body, so breathing and swaying leave the feet
        // planted.
        GameObject* leg = AddMarker(s < 0 ? "LegL" : "LegR", root, Vector3(s * 0.11f, 0.95f, 0));
        part("LegMesh", leg, [&](MeshKit& k) {
            k.SetColor(suit);
            k.Cylinder(Vector3(0, 0, 0), Vector3(0, -0.45f, 0.01f), 0.085f, 0.07f, 8);
            k.Cylinder(Vector3(0, -0.45f, 0.01f), Vector3(0, -0.86f, 0), 0.07f, 0.06f, 8);
            k.SetColor(boots);
            // The boot's underside is at -0.9 - 0.05 = -0.95, which cancels the leg's height of
            // 0.95 and puts the sole on the ground.
            k.Box(Vector3(0, -0.9f, 0.05f), Vector3(0.12f, 0.1f, 0.26f));
        });
    }
    // Idle: breathing and a slow weight shift. Signal: both arms up and crossing, twice.
    auto idle = std::make_shared<AnimationClip>("Idle", true);
    // The keys hold full local heights, not offsets, so they must stay in step with the 0.95 given
    // to the Body marker. The first and last keys of each Idle curve are equal, so the
    // three-second cycle repeats without a jump.
    idle->SetCurve("Body", AnimatedProperty::PositionY, AnimationCurve({{0, 0.95f}, {1.5f, 0.965f}, {3, 0.95f}}));
    idle->SetCurve("Body", AnimatedProperty::EulerZ, AnimationCurve({{0, -1.5f}, {1.5f, 1.5f}, {3, -1.5f}}));
    idle->SetCurve("Body/ArmL", AnimatedProperty::EulerZ, AnimationCurve({{0, -6}, {1.5f, -9}, {3, -6}}));
    idle->SetCurve("Body/ArmR", AnimatedProperty::EulerZ, AnimationCurve({{0, 6}, {1.5f, 9}, {3, 6}}));
    idle->SetCurve("Body/Head", AnimatedProperty::EulerY, AnimationCurve({{0, -10}, {1.5f, 12}, {3, -10}}));
    auto signal = std::make_shared<AnimationClip>("Signal", false);
    // The arm swings to 160 degrees, close to overhead, and drops to 120 twice before returning.
    // Start and end equal Idle's first key of -6, which avoids a snap between the clips; the right
    // arm mirrors this with opposite signs.
    signal->SetCurve("Body/ArmL", AnimatedProperty::EulerZ, AnimationCurve({{0, -6}, {0.4f, -160}, {0.8f, -120}, {1.2f, -160}, {1.6f, -120}, {2.2f, -6}}));
    signal->SetCurve("Body/ArmR", AnimatedProperty::EulerZ, AnimationCurve({{0, 6}, {0.4f, 160}, {0.8f, 120}, {1.2f, 160}, {1.6f, 120}, {2.2f, 6}}));
    signal->SetCurve("Body", AnimatedProperty::PositionY, AnimationCurve({{0, 0.95f}, {2.2f, 0.95f}}));
    // The event shares its time with the final keys, so it marks the moment the arms are back at
    // rest.
    signal->AddEvent(2.2f, "AnimationFinished");
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Idle", idle);
    engine::AnimatorState& sig = c->AddState("Signal", signal, "Idle");
    // AddState returns a reference, so this changes the state held by the controller. The
    // parameter named here is given its value on the animator below.
    sig.speedParameter = "AnimSpeed";
    c->AddTransition("", "Signal", "Start");
    auto* anim = root->AddComponent<engine::Animator>(c);
    anim->SetFloat("AnimSpeed", 1.0f);
    return root;
}

} // namespace content
