/*
 * Builds a complete fighter object tree from one row of a design table: meshes, paint, moving
 * surfaces, weapon points, effects, landing gear and camera anchors. The uid picks the row and
 * seeds the paint, so the same uid gives the same aircraft. BuildFighter copies the design, takes
 * the skin from a cache that paints it on first request, lofts the meshes with MeshKit and
 * collects the parts a caller moves or switches in a FighterRig. Model space has the nose at +z,
 * the right wing at +x and up at +y, with the origin halfway along the fuselage. Numbers such as
 * the wing root, gun position and engine offset are shared by several sections, so a change to one
 * moves the parts hung on it too.
 */
#include "content/models/Fighters.h"

#include "content/models/Cockpit.h"
#include "content/models/Effects.h"
#include "content/models/Library.h"
#include "content/models/MeshKit.h"

#include "engine/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace content {

using engine::GameObject;
using engine::Transform;

namespace {

// Cranked builds two panels and the other plans build one. Straight, Swept and ForwardSwept differ
// there just by their numbers: the forward-swept row has a sweep of -1.1, which puts the tip ahead
// of the root. Delta and Diamond also change panel thickness and the cant of twin fins.
enum class WingPlan { Straight, Swept, Delta, Cranked, ForwardSwept, Diamond };
// Nose and Side or Chin act at different points: Nose replaces the whole list of fuselage
// sections, while Side and Chin loft extra ducts onto the normal jet body.
enum class Intake { None, Nose, Side, Chin };
// Each value is a case in MakeSkin that picks among c0, c1 and c2 per texel, before panel lines
// and roundels are added.
enum class Camo { Plain, Blotch, Splinter, Stripes, Digital };

// The shape and paint of one fighter. The table fills it by position, so a field added or moved
// here means the same change in every row.
struct Design {
    float length, radius;
    WingPlan wing;
    // rootChord and tipChord are measured along z. sweep is how far the tip's leading edge lies
    // behind the root's, in model units rather than degrees; wingZ is the z of the root's leading
    // edge. dihedral is in degrees, and a positive value raises both tips.
    float span, rootChord, tipChord, sweep, wingZ, wingY, dihedral;
    bool propeller;
    // A value of 2 widens the rear fuselage and sets the nozzles side by side; with other values
    // the nozzles sit on the centre line. Propeller designs get neither nozzles nor afterburners.
    int engines;
    // tailplane is tested before canards when the pitch surfaces are made, so a design with both
    // gets its elevators on the tailplane. With neither, rig.elevators stays empty.
    bool twinTail, canards, tailplane;
    Intake intake;
    Color32 c0, c1, c2, belly;
    Camo camo;
    int missilesPerSide, bombsPerSide;
    // Passed to the fuselage sections of jets without a nose intake; the propeller and nose-intake
    // bodies use fixed values instead.
    float squareness;
};

// Fighter 0 is a propeller trainer; the rest are jets of rising class.
const Design kDesigns[] = {
    {6.2f, 0.46f, WingPlan::Straight, 8.2f, 1.7f, 0.9f, 0.25f, 0.9f, -0.22f, 6.0f, true, 1, false, false, true, Intake::None,
     {236, 186, 40, 255}, {30, 60, 140, 255}, {240, 240, 240, 255}, {225, 220, 200, 255}, Camo::Stripes, 1, 1, 2.0f},
    {6.8f, 0.44f, WingPlan::Straight, 6.6f, 1.7f, 0.8f, 0.55f, 0.5f, -0.12f, 3.0f, false, 1, false, false, true, Intake::Side,
     {238, 238, 236, 255}, {196, 40, 36, 255}, {40, 40, 48, 255}, {230, 230, 230, 255}, Camo::Stripes, 1, 1, 2.2f},
    {7.0f, 0.52f, WingPlan::Swept, 6.0f, 2.0f, 0.75f, 1.8f, 0.6f, 0.0f, -2.0f, false, 1, false, false, true, Intake::Nose,
     {150, 162, 120, 255}, {98, 112, 70, 255}, {176, 160, 120, 255}, {190, 200, 205, 255}, Camo::Blotch, 1, 1, 2.0f},
    {7.4f, 0.5f, WingPlan::Delta, 5.4f, 3.8f, 0.35f, 3.3f, 0.9f, -0.05f, -1.0f, false, 1, false, true, false, Intake::Chin,
     {140, 150, 158, 255}, {104, 112, 122, 255}, {170, 178, 184, 255}, {196, 202, 206, 255}, Camo::Splinter, 2, 1, 2.2f},
    {8.2f, 0.62f, WingPlan::Swept, 6.8f, 2.9f, 0.85f, 2.1f, 0.2f, 0.05f, 0.0f, false, 2, true, false, true, Intake::Side,
     {128, 140, 156, 255}, {100, 112, 130, 255}, {150, 160, 172, 255}, {186, 192, 200, 255}, Camo::Plain, 2, 1, 2.8f},
    {7.6f, 0.52f, WingPlan::Cranked, 5.8f, 3.4f, 0.6f, 2.6f, 0.7f, 0.0f, 0.0f, false, 1, false, false, true, Intake::Side,
     {196, 168, 120, 255}, {150, 112, 70, 255}, {120, 98, 64, 255}, {214, 206, 184, 255}, Camo::Blotch, 2, 1, 2.3f},
    {8.0f, 0.6f, WingPlan::Diamond, 6.4f, 3.6f, 0.5f, 2.7f, 0.6f, 0.0f, 0.0f, false, 2, true, false, true, Intake::Side,
     {82, 88, 96, 255}, {66, 70, 78, 255}, {96, 102, 110, 255}, {100, 106, 114, 255}, Camo::Digital, 2, 1, 4.5f},
    {7.8f, 0.54f, WingPlan::ForwardSwept, 6.2f, 2.4f, 0.9f, -1.1f, -0.2f, 0.05f, 0.0f, false, 1, false, true, true, Intake::Side,
     {222, 226, 232, 255}, {40, 70, 140, 255}, {30, 34, 44, 255}, {214, 220, 226, 255}, Camo::Stripes, 2, 1, 2.6f},
    {8.8f, 0.66f, WingPlan::Swept, 7.2f, 3.2f, 0.9f, 2.4f, 0.3f, 0.08f, 0.0f, false, 2, true, true, true, Intake::Side,
     {120, 134, 100, 255}, {86, 98, 70, 255}, {146, 130, 96, 255}, {180, 196, 204, 255}, Camo::Splinter, 3, 2, 2.6f},
    {8.6f, 0.64f, WingPlan::Delta, 6.6f, 4.4f, 0.5f, 3.6f, 0.6f, 0.02f, 0.0f, false, 2, true, true, false, Intake::Side,
     {44, 58, 86, 255}, {34, 44, 66, 255}, {60, 76, 106, 255}, {90, 104, 128, 255}, Camo::Digital, 3, 2, 3.6f},
};
// Taken from the table itself, so a new row is counted without further edits. It also moves the
// point where repainting starts: with ten rows, uid 10 is fighter 0 in new colours.
constexpr int kDesignCount = static_cast<int>(sizeof(kDesigns) / sizeof(kDesigns[0]));

// Returns a copy, so repainting leaves the table untouched. The double modulo keeps the row index
// in range for negative uids too: with ten rows, -1 % 10 is -1, plus 10 is 9, so uid -1 gives the
// last row.
Design DesignFor(int uid) {
    Design d = kDesigns[((uid % kDesignCount) + kDesignCount) % kDesignCount];
    if (uid >= kDesignCount) {
        // Later rows reuse the shapes with their own paint.
        int k = uid / kDesignCount;
        // Steps each channel by its own amount and wraps at 256, so successive rounds of the table
        // differ in hue and not just brightness. For uid 13, k is 1 and row 3's c0 (140, 150, 158)
        // becomes (177, 221, 211).
        auto shift = [k](Color32 c) {
            return Color32(static_cast<uint8_t>((c.r + 37 * k) % 256), static_cast<uint8_t>((c.g + 71 * k) % 256),
                           static_cast<uint8_t>((c.b + 53 * k) % 256), 255);
        };
        // c2 and belly keep the row's own colours; c0 and c1 alone are repainted.
        d.c0 = shift(d.c0);
        d.c1 = shift(d.c1);
    }
    return d;
}

// Linear blend from a at t = 0 to b at t = 1. The subtraction y - x is done in int, so blending
// towards a darker channel works, and the clamp comes before the cast because a float outside the
// uint8_t range must not be converted. The result is opaque whatever alpha the inputs have.
Color32 Mix(Color32 a, Color32 b, float t) {
    auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::clamp(x + (y - x) * t, 0.0f, 255.0f)); };
    return Color32(m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), 255);
}
// Multiplies the colour and keeps alpha. Factors above 1 are fine: bright channels stop at 255
// instead of wrapping round to dark.
Color32 Scale(Color32 a, float s) {
    auto m = [s](uint8_t x) { return static_cast<uint8_t>(std::clamp(x * s, 0.0f, 255.0f)); };
    return Color32(m(a.r), m(a.g), m(a.b), a.a);
}

/// Where on the skin (u, v) a point (x, z) of the plan view lands.
Vector2 PlanUv(const Design& d, float x, float z) {
    // Span maps across the texture and length along it, tail at low v. The 0.96 scale and 0.01
    // offset keep the plan within 0.01 to 0.97, short of the white corner, which starts at texel
    // 250 of 256, or about 0.977.
    float u = (x + d.span * 0.5f) / d.span, v = (z + d.length * 0.5f) / d.length;
    return Vector2(u * 0.96f + 0.01f, v * 0.96f + 0.01f);
}

// Paints the skin in layers, each over the last: camouflage with weathering and panel lines, then
// the two roundels, then the white corner. The order matters, since a later layer overwrites whole
// texels.
engine::TexturePtr MakeSkin(int uid, const Design& d) {
    const int n = 256;
    auto tex = std::make_shared<engine::Texture2D>(n, n);
    tex->name = "Skin " + std::to_string(uid);
    tex->wrapMode = engine::TextureWrapMode::Clamp;
    // Noise and hashes below all start from this number, so a fighter's pattern is repeatable
    // while two uids with the same camouflage type get different patches.
    const int seed = 101 + uid * 13;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Sampled at the texel centre, hence the half: texel 0 has u of about 0.002 and texel
            // 255 about 0.998.
            float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
            Color32 c = d.c0;
            switch (d.camo) {
            case Camo::Plain: {
                float f = Fbm(u * 6, v * 6, seed, 3);
                // Noise at or below 0.45 leaves pure c0, and the blend towards c2 stops at 0.4, so
                // a plain scheme shows soft mottling without distinct patches.
                c = Mix(d.c0, d.c2, std::clamp((f - 0.45f) * 1.5f, 0.0f, 0.4f));
                break;
            }
            case Camo::Blotch: {
                // Two separate noise fields, offset and reseeded, so the c2 patches do not simply
                // ring the c1 ones. Where both pass their thresholds c1 wins, because it is tested
                // first.
                float f = Fbm(u * 5, v * 5, seed, 4), g = Fbm(u * 5 + 9, v * 5 + 3, seed + 7, 4);
                if (f > 0.56f) c = d.c1;
                else if (g > 0.6f) c = d.c2;
                break;
            }
            case Camo::Splinter: {
                // Straight-edged patches: bands along two slanted directions.
                float a = std::floor((u * 0.8f + v * 0.55f) * 7 + Fbm(u * 2, v * 2, seed, 2) * 1.5f);
                float b = std::floor((u * -0.5f + v * 0.9f) * 6);
                // The two band numbers together name a cell, and hashing the pair gives all texels
                // of that cell one flat colour. The three colours get roughly a third of the hash
                // range each.
                float h = Hash01(static_cast<int>(a), static_cast<int>(b), seed);
                c = h < 0.34f ? d.c0 : h < 0.67f ? d.c1 : d.c2;
                break;
            }
            case Camo::Stripes: {
                // Trainer and display schemes: a bold band across the wings and a spine stripe.
                float band = std::fabs(v - 0.52f);
                // The cross band covers v from 0.46 to 0.58, about 31 rows. The spine stripe is
                // 0.05 wide in u, and the tips are painted outside 0.08 to 0.92.
                if (band < 0.06f) c = d.c1;
                if (std::fabs(u - 0.5f) < 0.025f) c = d.c1;
                float tip = std::fabs(u - 0.5f);
                if (tip > 0.42f) c = d.c1;
                break;
            }
            case Camo::Digital: {
                // Integer division groups texels into 6 by 6 blocks. Noise and hash are taken from
                // the block number and not from u and v, so a block has one colour and hard edges.
                int px = x / 6, py = y / 6;
                float f = Fbm(px * 0.09f, py * 0.09f, seed, 3);
                float h = Hash01(px, py, seed);
                // The hash shifts the noise by up to 0.125 either way, which scatters single
                // blocks along the patch borders. Values from 0.38 to 0.55 keep c0.
                if (f + (h - 0.5f) * 0.25f > 0.55f) c = d.c1;
                else if (f + (h - 0.5f) * 0.25f < 0.38f) c = d.c2;
                break;
            }
            }
            // Panel lines and a little weathering.
            bool line = (x % 32 == 0) || (y % 40 == 0 && Hash01(x / 32, y / 40, seed) > 0.3f);
            // The noise runs at a much higher frequency than the camouflage and with its own seed,
            // so the grime does not follow the patches. Lines are the same worn colour darkened to
            // 78 percent.
            float wear = 0.92f + 0.16f * Fbm(u * 24, v * 24, seed + 3, 2);
            c = Scale(c, line ? wear * 0.78f : wear);
            tex->SetPixel(x, y, c);
        }
    // Roundels on both wings and ahead of the tail: our own mark, a ring, a bar and a dot.
    const float semi = d.span * 0.5f;
    // Places the mark 55 percent of the root chord behind the root's leading edge, plus part of
    // the sweep. A negative sweep counts as zero, so a forward-swept wing does not pull the mark
    // ahead. Fighter 0 gives 0.9 - 0.935 - 0.1 = -0.135.
    const float wingMidZ = d.wingZ - d.rootChord * 0.55f - std::max(d.sweep, 0.0f) * 0.4f;
    Vector2 marks[2] = {PlanUv(d, -semi * 0.62f, wingMidZ), PlanUv(d, semi * 0.62f, wingMidZ)};
    // The radius as a fraction of the span, because distances below are measured in u.
    const float r = 0.34f / d.span;
    for (const Vector2& m : marks)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // One step in v covers length and one step in u covers span, so dv is scaled by
                // length / span. Without that the roundel would look oval on the aircraft whenever
                // the two differ.
                float du = (x + 0.5f) / n - m.x, dv = ((y + 0.5f) / n - m.y) * d.length / d.span;
                float dist = std::sqrt(du * du + dv * dv) / r;
                if (dist > 1.0f) continue;
                // From the rim inwards: a white ring down to 0.78 of the radius, green down to
                // 0.45, then a red dot. The white bar on the next line crosses the green part
                // alone.
                Color32 c = dist > 0.78f ? Color32(240, 240, 236, 255) : dist > 0.45f ? Color32(36, 110, 70, 255) : Color32(214, 40, 40, 255);
                if (std::fabs(dv / r) < 0.12f && dist > 0.45f && dist < 0.78f) c = Color32(240, 240, 236, 255);
                tex->SetPixel(x, y, c);
            }
    // A plain white corner for parts coloured by their vertices.
    for (int y = n - 6; y < n; ++y)
        for (int x = n - 6; x < n; ++x) tex->SetPixel(x, y, Color32(255, 255, 255, 255));
    tex->Apply();
    return tex;
}

// Keeps a reference to every skin made, so a texture lives until the program ends and fighters of
// one uid share it. The map is created on first use, not during static start-up.
std::map<int, engine::TexturePtr>& SkinCache() {
    static std::map<int, engine::TexturePtr> cache;
    return cache;
}

/// Moves a mesh built in model space under a pivot placed at `hinge` with its local z along `axis`.
GameObject* AddSurface(const std::string& name, GameObject* parent, engine::MeshPtr mesh, const Vector3& hinge,
                       const Vector3& axis, engine::MaterialPtr material) {
    // The pivot's local z lies along the hinge, so turning it about local z deflects the surface.
    // The axis must not be parallel to up, which would leave the look rotation undefined; the
    // callers here pass the x axis.
    Quaternion rot = Quaternion::LookRotation(axis, Vector3::up);
    GameObject* pivot = AddMarker(name, parent, hinge, rot);
    Quaternion inv = Quaternion::Inverse(rot);
    // Undoes the pivot's placement, so that at rest the surface appears exactly where it was
    // modelled: rot * (inv * (v - hinge)) + hinge is v again. This rewrites the mesh in place, so
    // pass one that nothing else uses, built in the space of `parent`.
    for (auto& v : mesh->vertices) v = inv * (v - hinge);
    // Normals are directions, so they are turned but not shifted by the hinge.
    for (auto& nn : mesh->normals) nn = inv * nn;
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    AddMeshObject(name + " Mesh", pivot, mesh, material);
    return pivot;
}

// Unit vector from root to tip. side is -1 or 1 and flips x alone, so both wings rise together; 6
// degrees on the right gives about (0.995, 0.105, 0).
Vector3 Dihedral(float deg, float side) {
    float a = deg * engine::Mathf::Deg2Rad;
    return Vector3(side * std::cos(a), std::sin(a), 0.0f);
}

} // namespace

// The number of distinct shapes, not a limit on uid: DesignFor also accepts larger and negative
// values.
int FighterModelCount() { return kDesignCount; }
std::string FighterModelName(int uid) { return "Fighter " + std::to_string(uid); }

// Paints on the first request and returns the cached texture afterwards. The key is the full uid,
// not the table row, because uids that share a row have different seeds and may have other
// colours.
engine::TexturePtr FighterSkin(int uid) {
    auto& cache = SkinCache();
    auto it = cache.find(uid);
    if (it != cache.end()) return it->second;
    auto tex = MakeSkin(uid, DesignFor(uid));
    cache.emplace(uid, tex);
    return tex;
}

// Builds the aircraft section by section; the later sections rely on the wing root, gun and engine
// numbers worked out earlier. Optional parts start inactive: muzzle flashes, damage smoke and
// fire, afterburners, landing gear and the spinning propeller. The caller switches them through
// the rig.
FighterRig BuildFighter(int uid, GameObject* parent) {
    const Design d = DesignFor(uid);
    FighterRig rig;
    rig.length = d.length;
    rig.span = d.span;
    // Most parts hang under the model object, while the cockpit, spark, camera and worker markers
    // hang directly under the root. Tilting the model alone therefore leaves those markers where
    // they are.
    rig.root = GameObject::Create(FighterModelName(uid), parent);
    GameObject* model = GameObject::Create("FighterModel", rig.root);
    rig.model = model->transform();

    engine::TexturePtr skin = FighterSkin(uid);
    auto skinMat = SharedMaterial("Fighter Skin " + std::to_string(uid), engine::ShaderKind::Lit, engine::Color::white, skin);
    skinMat->glossiness = 0.45f;
    auto glass = SharedMaterial("Canopy Glass", engine::ShaderKind::Lit, engine::Color(0.16f, 0.22f, 0.3f, 1.0f));
    glass->glossiness = 1.0f;
    auto metal = SharedMaterial("Dark Metal", engine::ShaderKind::Lit, engine::Color(0.22f, 0.22f, 0.24f, 1.0f));
    metal->glossiness = 0.6f;
    rig.matGun = SharedMaterial("Gun Metal", engine::ShaderKind::Lit, engine::Color(0.3f, 0.3f, 0.32f, 1.0f));
    rig.matGun->glossiness = 0.7f;

    const float L = d.length, R = d.radius, half = L * 0.5f;
    // The same span by length rectangle that PlanUv uses. The two have to agree, or the painted
    // roundels and stripes would miss the wings and spine.
    const Vector2 uvMin(-d.span * 0.5f, -half), uvMax(d.span * 0.5f, half);
    auto kit = [&](const std::string& name) {
        MeshKit k(name);
        k.uvMin = uvMin;
        k.uvMax = uvMax;
        k.SetColor(255, 255, 255);
        return k;
    };

    // ---- body: fuselage, intakes, wings, tails
    MeshKit body = kit("Fighter Body " + std::to_string(uid));
    // Widens the rear body to make room for two engines side by side. The section near the middle
    // takes half of the widening, 1.225, so the sides flare gradually from the nose to the full
    // 1.45.
    const float twin = d.engines == 2 ? 1.45f : 1.0f;
    const float sq = d.squareness;
    std::vector<Section> fus;
    if (d.intake == Intake::Nose) {
        // In this and the other section lists the entries run from nose to tail, with z falling
        // from +half.
        fus = {{half, 0.02f, R * 0.55f, R * 0.55f, 2},      {half * 0.9f, 0.02f, R * 0.8f, R * 0.78f, 2},
               {half * 0.55f, 0.06f, R * 0.98f, R * 1.0f, 2}, {half * 0.1f, 0.06f, R, R * 1.05f, 2},
               {-half * 0.4f, 0.04f, R * 0.92f, R * 0.95f, 2}, {-half * 0.85f, 0.04f, R * 0.7f, R * 0.72f, 2},
               {-half, 0.04f, R * 0.62f, R * 0.62f, 2}};
    } else if (d.propeller) {
        fus = {{half, 0.0f, R * 0.55f, R * 0.6f, 2},          {half * 0.8f, 0.02f, R * 0.95f, R * 1.0f, 2.4f},
               {half * 0.3f, 0.08f, R, R * 1.12f, 2.4f},       {-half * 0.2f, 0.1f, R * 0.82f, R * 1.0f, 2.2f},
               {-half * 0.75f, 0.14f, R * 0.45f, R * 0.6f, 2}, {-half, 0.16f, R * 0.12f, R * 0.2f, 2}};
    } else {
        fus = {{half, -0.02f, 0.0f, 0.0f, 2},
               {half * 0.86f, 0.0f, R * 0.3f, R * 0.28f, 2},
               {half * 0.62f, 0.04f, R * 0.66f, R * 0.62f, sq},
               {half * 0.36f, 0.08f, R * 0.9f, R * 0.86f, sq},
               {half * 0.05f, 0.08f, R * (0.5f + 0.5f * twin), R * 0.95f, sq},
               {-half * 0.45f, 0.06f, R * twin, R * 0.92f, sq},
               {-half * 0.86f, 0.04f, R * twin * 0.9f, R * 0.8f, sq},
               {-half * 0.97f, 0.04f, R * twin * 0.82f, R * 0.72f, sq}};
    }
    body.Loft(fus, 16);
    if (d.intake == Intake::Side) {
        for (float s : {-1.0f, 1.0f}) {
            std::vector<Section> in = {{half * 0.3f, -0.05f, R * 0.36f, R * 0.5f, 3.5f},
                                       {half * 0.1f, -0.06f, R * 0.42f, R * 0.56f, 3.5f},
                                       {-half * 0.45f, -0.02f, R * 0.3f, R * 0.5f, 3.5f}};
            // The duct centre moves outwards with the wider twin-engine body: 0.85 R for one
            // engine, 0.985 R for two.
            body.Loft(in, 10, Vector3(s * R * (0.85f + 0.3f * (twin - 1.0f)), 0, 0));
        }
    } else if (d.intake == Intake::Chin) {
        body.Loft({{half * 0.2f, -R * 0.75f, R * 0.5f, R * 0.3f, 3.5f}, {-half * 0.4f, -R * 0.6f, R * 0.55f, R * 0.3f, 3.5f}}, 10);
    }

    // Wings.
    const float semi = d.span * 0.5f;
    // The wing starts inside the fuselage, at 60 percent of its half width, so the joint is
    // hidden. Ailerons, pylons, wing-tip lights and main gear measure from this same x.
    const float rootX = R * 0.6f * twin;
    auto wing = [&](float side) {
        Vector3 root(side * rootX, d.wingY, d.wingZ);
        Vector3 dir = Dihedral(d.dihedral, side);
        // Length of the wing from its buried root, not from the centre line. For fighter 0 that is
        // 4.1 - 0.276 = 3.824.
        float span = semi - rootX;
        switch (d.wing) {
        case WingPlan::Cranked: {
            float inner = span * 0.4f;
            // The inner 40 percent of the span takes a sweep of 0.45 root chords and the outer
            // panel takes what is left of d.sweep, so the tip ends where the table puts it. In the
            // cranked row, 2.6 splits into 1.53 and 1.07.
            body.Panel(root, dir, inner, d.rootChord, d.rootChord * 0.62f, d.rootChord * 0.45f, 0.16f);
            Vector3 mid = root + dir * inner + Vector3(0, 0, -d.rootChord * 0.45f);
            body.Panel(mid, dir, span - inner, d.rootChord * 0.62f, d.tipChord, d.sweep - d.rootChord * 0.45f, 0.1f);
            break;
        }
        case WingPlan::Diamond:
            body.Panel(root, dir, span, d.rootChord, d.tipChord, d.sweep, 0.12f);
            break;
        default: body.Panel(root, dir, span, d.rootChord, d.tipChord, d.sweep, d.wing == WingPlan::Delta ? 0.14f : 0.16f);
        }
    };
    wing(-1.0f);
    wing(1.0f);
    // Leading-edge root extensions on the modern jets.
    if (d.wing == WingPlan::Swept && d.engines == 2)
        for (float s : {-1.0f, 1.0f})
            body.Panel(Vector3(s * rootX * 0.9f, d.wingY, d.wingZ + 1.4f), Vector3(s, 0, 0), 0.45f, 1.6f, 0.2f, 1.3f, 0.08f);

    // Tails.
    const float tailZ = -half * 0.72f;
    const float finHeight = L * 0.2f;
    if (d.twinTail) {
        for (float s : {-1.0f, 1.0f}) {
            // Twin fins lean outwards by this many degrees from vertical.
            float cant = (d.wing == WingPlan::Diamond || d.wing == WingPlan::Delta) ? 28.0f : 14.0f;
            Vector3 dir(s * std::sin(cant * engine::Mathf::Deg2Rad), std::cos(cant * engine::Mathf::Deg2Rad), 0);
            body.Panel(Vector3(s * R * twin * 0.7f, R * 0.6f, tailZ + 0.7f), dir, finHeight * 0.85f, L * 0.2f, L * 0.08f, L * 0.13f, 0.09f);
        }
    } else {
        body.Panel(Vector3(0, R * 0.7f, tailZ + (d.propeller ? 0.2f : 0.9f)), Vector3(0, 1, 0), finHeight, L * (d.propeller ? 0.16f : 0.22f),
                   L * 0.08f, L * (d.propeller ? 0.05f : 0.15f), 0.1f);
    }
    if (d.canards)
        for (float s : {-1.0f, 1.0f})
            body.Panel(Vector3(s * R * 0.8f, 0.1f, half * 0.42f), Vector3(s, 0.05f, 0), semi * 0.32f, L * 0.1f, L * 0.04f, L * 0.06f, 0.06f);
    // Nozzles (or the trainer's exhaust stubs).
    MeshKit dark("Fighter Parts " + std::to_string(uid));
    // These parts use the metal material and have no place on the painted plan, so planar texture
    // coordinates are switched off.
    dark.planarUv = false;
    dark.SetColor(255, 255, 255);
    if (!d.propeller) {
        for (int e = 0; e < d.engines; ++e) {
            // Engine 0 is on the left. The afterburner loop further down repeats this offset, so
            // change both together or the flames leave their nozzles.
            float x = d.engines == 2 ? (e == 0 ? -1.0f : 1.0f) * R * 0.55f : 0.0f;
            float rr = d.engines == 2 ? R * 0.42f : R * 0.6f;
            // Starts at 0.95 half, inside the fuselage, whose jet sections end at 0.97 half or
            // further back, so no gap shows at the joint.
            dark.Cylinder(Vector3(x, 0.04f, -half * 0.95f), Vector3(x, 0.04f, -half * 1.07f), rr, rr * 1.08f, 12, false);
            dark.SetColor(40, 36, 34);
            dark.Cylinder(Vector3(x, 0.04f, -half * 1.0f), Vector3(x, 0.04f, -half * 1.06f), rr * 0.8f, rr * 0.85f, 12, true);
            // The kit's colour stays in force until the next SetColor. It goes back to white here
            // for the next nozzle's outer ring and for the probe added later.
            dark.SetColor(255, 255, 255);
        }
    }
    // Gun barrels and the pitot probe.
    const float gunX = d.propeller ? semi * 0.45f : R * 0.75f;
    const float gunY = d.propeller ? d.wingY : 0.0f;
    const float gunZ = d.propeller ? d.wingZ + 0.15f : half * 0.45f;
    MeshKit gunKit("Fighter Guns " + std::to_string(uid));
    gunKit.planarUv = false;
    for (float s : {-1.0f, 1.0f}) gunKit.Cylinder(Vector3(s * gunX, gunY, gunZ - 0.4f), Vector3(s * gunX, gunY, gunZ + 0.25f), 0.045f, 0.04f, 6);
    if (!d.propeller) dark.Cylinder(Vector3(0, 0.0f, half * 0.98f), Vector3(0, 0.0f, half * 1.12f), 0.03f, 0.012f, 5, false);

    // Undersides lighter: vertices facing down take the belly colour on a plain texel.
    engine::MeshPtr bodyMesh = body.Finish();
    // Needs the finished mesh, since it reads the final normals. It covers all that was added to
    // the body, including wings, tail and intakes; the hinged surfaces are separate meshes and
    // keep their painted undersides.
    for (size_t i = 0; i < bodyMesh->vertices.size(); ++i) {
        // A unit normal with y below -0.35 points more than about 20 degrees below the horizon, so
        // the flanks keep their camouflage.
        if (bodyMesh->normals[i].y < -0.35f) {
            bodyMesh->colors[i] = d.belly;
            // 0.99 * 256 is about texel 253, inside the white corner, so the vertex colour shows
            // without any camouflage over it.
            bodyMesh->uv[i] = Vector2(0.99f, 0.99f);
        }
    }
    AddMeshObject("Body", model, bodyMesh, skinMat);
    AddMeshObject("Nozzles", model, dark.Finish(), metal);
    AddMeshObject("Guns", model, gunKit.Finish(), rig.matGun);

    // Canopy.
    {
        MeshKit c("Canopy " + std::to_string(uid));
        c.planarUv = false;
        const float cz = d.propeller ? half * 0.05f : half * 0.5f;
        const float cy = (d.propeller ? R * 1.0f : R * 0.72f);
        c.Sphere(Vector3(0, cy, cz), Vector3(R * 0.5f, R * 0.45f, L * (d.propeller ? 0.14f : 0.12f)), 12, 6);
        AddMeshObject("Canopy", model, c.Finish(), glass);
        // The eye point sits 0.1 above the canopy's centre.
        rig.cockpitPos = AddMarker("CockpitPos", rig.root, Vector3(0, cy + 0.1f, cz))->transform();
    }

    // ---- control surfaces: ailerons on the outer wing, elevators on the tailplane
    {
        const float span = semi - rootX;
        for (float s : {-1.0f, 1.0f}) {
            Vector3 dir = Dihedral(d.dihedral, s);
            // The aileron runs from 55 to 92 percent of the wing's length, leaving the tip fixed.
            float t0 = 0.55f, t1 = 0.92f;
            Vector3 root(s * rootX, d.wingY, d.wingZ);
            // Trailing edge of the wing at span fraction t.
            auto trailing = [&](float t) {
                // Chord and sweep both vary linearly along the span. For fighter 0 at t = 0.55 the
                // chord is 1.26, which puts the trailing edge at 0.9 - 0.1375 - 1.26 = -0.4975.
                float chord = d.rootChord + (d.tipChord - d.rootChord) * t;
                return root + dir * (span * t) + Vector3(0, 0, -(d.sweep * t) - chord);
            };
            if (d.wing == WingPlan::Cranked) {
                // Outer panel only.
                t0 = 0.6f;
            }
            Vector3 a = trailing(t0), b = trailing(t1);
            // The aileron takes the last quarter of the local chord, and its hinge line lies that
            // far ahead of the trailing edge: 0.315 ahead, at z = -0.1825, in the same example.
            float chordA = (d.rootChord + (d.tipChord - d.rootChord) * t0) * 0.25f;
            float chordB = (d.rootChord + (d.tipChord - d.rootChord) * t1) * 0.25f;
            MeshKit k = kit("Aileron");
            Vector3 hingeA = a + Vector3(0, 0, chordA), hingeB = b + Vector3(0, 0, chordB);
            k.Panel(hingeA, hingeB - hingeA, (hingeB - hingeA).magnitude(), chordA, chordB, 0.0f, 0.1f);
            Vector3 hinge = (hingeA + hingeB) * 0.5f;
            // Both sides hinge about +x, so equal angles move both surfaces the same way; a roll
            // needs opposite signs.
            GameObject* flap = AddSurface(s < 0 ? "FlapL" : "FlapR", model, k.Finish(), hinge, Vector3::right, skinMat);
            (s < 0 ? rig.flapsL : rig.flapsR).push_back(flap->transform());
        }
        if (d.tailplane) {
            for (float s : {-1.0f, 1.0f}) {
                MeshKit k = kit("Elevator");
                const float tpSpan = semi * (d.propeller ? 0.42f : 0.38f);
                const float y = d.propeller ? 0.15f : (d.twinTail ? 0.0f : 0.05f);
                // Starts inside the rear fuselage, so the root stays covered. The whole tailplane
                // half turns as one piece.
                Vector3 root(s * R * 0.55f * twin, y, -half * 0.74f);
                float sweep = d.propeller ? 0.1f : L * 0.09f;
                k.Panel(root, Vector3(s, 0, 0), tpSpan, L * 0.13f, L * 0.06f, sweep, 0.06f);
                GameObject* el = AddSurface(s < 0 ? "ElevatorL" : "ElevatorR", model, k.Finish(),
                                            root + Vector3(s * tpSpan * 0.5f, 0, -L * 0.02f), Vector3::right, skinMat);
                rig.elevators.push_back(el->transform());
            }
        } else if (d.canards) {
            // Tailless deltas pitch with the canards and the inner trailing-edge flaps.
            for (float s : {-1.0f, 1.0f}) {
                // Canards are part of the fixed body mesh, so these flaps are what rig.elevators
                // holds here. They take the same object names as tailplane elevators, and the left
                // one again comes first.
                MeshKit k = kit("Elevon");
                // The front edge begins 0.05 ahead of the wing's trailing edge at the root, which
                // closes the gap there.
                Vector3 root(s * rootX, d.wingY, d.wingZ - d.rootChord + 0.05f);
                k.Panel(root, Vector3(s, 0, 0), semi * 0.3f, 0.4f, 0.35f, 0.12f, 0.05f);
                GameObject* el = AddSurface(s < 0 ? "ElevatorL" : "ElevatorR", model, k.Finish(),
                                            root + Vector3(s * semi * 0.15f, 0, 0), Vector3::right, skinMat);
                rig.elevators.push_back(el->transform());
            }
        }
    }

    // ---- propeller
    if (d.propeller) {
        auto bladeMat = SharedMaterial("Propeller", engine::ShaderKind::Lit, engine::Color(0.12f, 0.12f, 0.12f, 1.0f));
        // Just ahead of the nose. The spinner reaches back 0.1 from here, so its base sits 0.02
        // inside the fuselage.
        const Vector3 hub(0, 0.0f, half + 0.08f);
        GameObject* st = AddMarker("StaticBlade", model, hub);
        MeshKit b("Propeller Blades");
        b.planarUv = false;
        for (int i = 0; i < 3; ++i) {
            // Three blades 120 degrees apart, the constant being a third of a turn in radians;
            // blade 1 points to (-0.5, 0.866).
            float a = static_cast<float>(i) * 2.0943951f;
            Vector3 dir(std::cos(a), std::sin(a), 0);
            b.Panel(Vector3::zero + Vector3(0, 0, 0.06f), dir, 1.05f, 0.22f, 0.14f, 0.02f, 0.04f, Vector3::Cross(dir, Vector3::forward));
        }
        b.SetColor(230, 230, 230);
        b.Cylinder(Vector3(0, 0, -0.1f), Vector3(0, 0, 0.35f), 0.18f, 0.02f, 10);
        AddMeshObject("Blades", st, b.Finish(), bladeMat);
        rig.staticBlade = st->transform();
        GameObject* rot = AddMarker("RotatingBlade", model, hub);
        // Made fresh for each fighter instead of shared by name, so changing the blur of one
        // propeller does not affect the others.
        rig.matBlade = std::make_shared<engine::Material>("Propeller Blur", engine::ShaderKind::Transparent,
                                                          engine::Color(1, 1, 1, 0.5f));
        // The disc is flat and is seen from behind by the chase camera as well as from the front.
        rig.matBlade->doubleSided = true;
        MeshKit disc("Propeller Disc");
        disc.planarUv = false;
        disc.SetColor(70, 70, 70, 70);
        disc.Disc(Vector3(0, 0, 0.06f), 1.05f, 20, Vector3::forward);
        AddMeshObject("Disc", rot, disc.Finish(), rig.matBlade);
        // The spinner is built a second time because the first belongs to the static blades and
        // disappears with them when the two are swapped.
        MeshKit spin("Spinner");
        spin.planarUv = false;
        spin.SetColor(230, 230, 230);
        spin.Cylinder(Vector3(0, 0, -0.1f), Vector3(0, 0, 0.35f), 0.18f, 0.02f, 10);
        AddMeshObject("Spinner", rot, spin.Finish(), bladeMat);
        // A new fighter shows the still blades. Whoever starts the engine activates this object
        // and hides staticBlade.
        rot->SetActive(false);
        rig.rotatingBlade = rot->transform();
    }

    // ---- gun muzzles, pylons and markers
    auto markerMat = SharedMaterial("Pylon", engine::ShaderKind::Lit, engine::Color(0.5f, 0.52f, 0.54f, 1.0f));
    MeshKit pyl("Pylon");
    pyl.planarUv = false;
    pyl.Box(Vector3(0, 0.1f, 0), Vector3(0.08f, 0.16f, 0.7f));
    // One mesh serves all muzzle, missile and bomb markers of this fighter, so editing it in place
    // would change them all.
    engine::MeshPtr pylonMesh = pyl.Finish();
    int muzzle = 0;
    for (float s : {-1.0f, 1.0f}) {
        // 0.05 ahead of the barrel's end at gunZ + 0.25. turretPoses and muzzleFlashes are filled
        // together, so one index names the same gun in both: 0 left, 1 right.
        GameObject* m = AddMarker("TurretPos" + std::to_string(muzzle++), model, Vector3(s * gunX, gunY, gunZ + 0.3f));
        m->AddComponent<engine::MeshFilter>(pylonMesh);
        m->AddComponent<engine::MeshRenderer>(markerMat);
        rig.turretPoses.push_back(m->transform());
        GameObject* flash = BuildMuzzleFlash(m);
        flash->SetActive(false);
        rig.muzzleFlashes.push_back(flash);
    }
    const float wingSpan = semi - rootX;
    // A point 0.2 below the wing at span fraction t and 45 percent of the way back along the local
    // chord.
    auto underWing = [&](float side, float t) {
        Vector3 dir = Dihedral(d.dihedral, side);
        float chord = d.rootChord + (d.tipChord - d.rootChord) * t;
        return Vector3(side * rootX, d.wingY, d.wingZ) + dir * (wingSpan * t) +
               Vector3(0, -0.2f, -(d.sweep * t) - chord * 0.45f);
    };
    int mi = 0;
    // Going through the pairs from the inside out and left before right keeps neighbouring indices
    // symmetrical: 0 and 1 are the inner pair, 2 and 3 the next.
    for (int k = 0; k < d.missilesPerSide; ++k)
        for (float s : {-1.0f, 1.0f}) {
            // Spreads the pylons evenly from 0.62 to 0.84: two per side give 0.62 and 0.84, three
            // give 0.62, 0.73 and 0.84. The max avoids dividing by zero for a single missile,
            // which the next line places at 0.6.
            float t = 0.62f + 0.22f * static_cast<float>(k) / std::max(1, d.missilesPerSide - 1) * (d.missilesPerSide > 1 ? 1.0f : 0.0f);
            if (d.missilesPerSide == 1) t = 0.6f;
            GameObject* p = AddMarker("MissilePos" + std::to_string(mi++), model, underWing(s, t));
            p->AddComponent<engine::MeshFilter>(pylonMesh);
            p->AddComponent<engine::MeshRenderer>(markerMat);
            rig.missilePoses.push_back(p->transform());
        }
    int bi = 0;
    for (int k = 0; k < d.bombsPerSide; ++k)
        for (float s : {-1.0f, 1.0f}) {
            // The first pair hangs under the inner wing, inboard of the missiles, and any further
            // pair under the belly. The belly spot does not depend on k, so a third bomb per side
            // would need a position of its own.
            Vector3 pos = k == 0 ? underWing(s, 0.3f) : Vector3(s * R * 0.5f, -R * 1.05f, -0.2f);
            GameObject* p = AddMarker("BombPos" + std::to_string(bi++), model, pos);
            p->AddComponent<engine::MeshFilter>(pylonMesh);
            p->AddComponent<engine::MeshRenderer>(markerMat);
            rig.bombPoses.push_back(p->transform());
        }
    for (int i = 0; i < 4; ++i) {
        // Even indices are left and odd ones right; 0 and 1 lie on the wings, 2 and 3 on the rear
        // fuselage.
        float s = (i % 2) ? 1.0f : -1.0f;
        rig.sparkPositions.push_back(
            AddMarker("SparkPos" + std::to_string(i), rig.root, Vector3(s * semi * (i < 2 ? 0.5f : 0.2f), 0.1f, i < 2 ? d.wingZ - 0.8f : -half * 0.5f))
                ->transform());
    }

    // ---- wing tips: trails and navigation lights
    auto navRed = SharedMaterial("Nav Light Red", engine::ShaderKind::Unlit, engine::Color(1.0f, 0.15f, 0.1f, 1.0f));
    auto navGreen = SharedMaterial("Nav Light Green", engine::ShaderKind::Unlit, engine::Color(0.15f, 1.0f, 0.3f, 1.0f));
    for (float s : {-1.0f, 1.0f}) {
        // The middle of the tip chord. For fighter 0 on the right this is about (4.08, 0.18, 0.2).
        Vector3 tip = Vector3(s * rootX, d.wingY, d.wingZ) + Dihedral(d.dihedral, s) * wingSpan + Vector3(0, 0, -d.sweep - d.tipChord * 0.5f);
        GameObject* t = AddMarker(s < 0 ? "TrailL" : "TrailR", model, tip);
        auto* tr = t->AddComponent<engine::TrailRenderer>();
        tr->time = 0.2f; // short vapour that fades before it reaches the chase camera
        tr->startWidth = 0.1f;
        tr->endWidth = 0.02f;
        tr->startColor = engine::Color(1, 1, 1, 0.55f);
        tr->endColor = engine::Color(1, 1, 1, 0.0f);
        tr->minVertexDistance = 1.0f;
        rig.trails.push_back(tr);
        MeshKit light("Nav Light");
        light.planarUv = false;
        light.Sphere(Vector3::zero, Vector3(0.07f, 0.07f, 0.07f), 6, 4);
        // Red on the left and green on the right, as on real aircraft.
        AddMeshObject("NavLight", t, light.Finish(), s < 0 ? navRed : navGreen);
    }

    // ---- effects on the model: damage smoke and fire, afterburner
    rig.smoke = BuildEffect(EffectKind::DamageSmoke, model);
    rig.smoke->transform()->SetLocalPosition(Vector3(0, 0.2f, -half * 0.5f));
    rig.smoke->SetActive(false);
    rig.fire = BuildEffect(EffectKind::DamageFire, model);
    rig.fire->transform()->SetLocalPosition(Vector3(0, 0.1f, -half * 0.3f));
    rig.fire->SetActive(false);
    // One parent for all the flames, so a single switch lights both engines. Propeller designs get
    // it too, just empty, and callers can toggle it without checking the type.
    rig.engineSpeed = GameObject::Create("EngineSpeed", model);
    for (int e = 0; e < (d.propeller ? 0 : d.engines); ++e) {
        float x = d.engines == 2 ? (e == 0 ? -1.0f : 1.0f) * R * 0.55f : 0.0f;
        // A little narrower than the nozzle, 0.36 R against 0.42 R for twins and 0.5 R against 0.6
        // R for singles, so the flame starts inside the ring.
        float rr = d.engines == 2 ? R * 0.36f : R * 0.5f;
        GameObject* ab = BuildAfterburner(rig.engineSpeed, rr);
        ab->transform()->SetLocalPosition(Vector3(x, 0.04f, -half * 1.05f));
    }
    rig.engineSpeed->SetActive(false);

    // ---- landing gear (for the hangar)
    {
        // Height of the model's origin above the ground when the aircraft stands on its wheels;
        // about 1.23 for fighter 0.
        rig.gearHeight = R * 1.05f + 0.75f;
        const float g = rig.gearHeight;
        MeshKit gear("Landing Gear " + std::to_string(uid));
        gear.planarUv = false;
        auto leg = [&](const Vector3& top, float wheelR, float wheelW) {
            // Setting the hub one wheel radius above -g puts the bottom of every wheel at the same
            // level, whatever its size or the height of its leg.
            Vector3 hub(top.x, -g + wheelR, top.z);
            gear.SetColor(190, 192, 196);
            gear.Cylinder(top, hub + Vector3(0, 0.05f, 0), 0.05f, 0.045f, 6);
            gear.SetColor(28, 28, 30);
            gear.Cylinder(hub - Vector3(wheelW * 0.5f, 0, 0), hub + Vector3(wheelW * 0.5f, 0, 0), wheelR, wheelR, 12);
        };
        // For jets the larger of the two values keeps the wheels outside the body. Fighter 4 gets
        // 0.94, just beyond its rear half width of 0.90.
        const float mainX = d.propeller ? semi * 0.3f : std::max(R * 1.1f, rootX + 0.4f);
        const float mainZ = d.wingZ - d.rootChord * 0.55f;
        if (d.propeller) {
            // A tail-dragger: two main legs ahead and a tail wheel.
            for (float s : {-1.0f, 1.0f}) leg(Vector3(s * mainX, d.wingY - 0.05f, d.wingZ - 0.2f), 0.32f, 0.16f);
            leg(Vector3(0, 0.0f, -half * 0.9f), 0.12f, 0.08f);
        } else {
            leg(Vector3(0, -R * 0.6f, half * 0.62f), 0.2f, 0.12f);
            for (float s : {-1.0f, 1.0f}) leg(Vector3(s * mainX, d.wingY - 0.05f, mainZ), 0.3f, 0.18f);
        }
        rig.landingGear = AddMeshObject("LandingGear", model, gear.Finish(), metal);
        rig.landingGear->SetActive(false);
    }

    // ---- camera anchors and hangar placement
    rig.camDefaultPos = AddMarker("CamDefaultpos", rig.root, Vector3(0, 1.7f + R, -L * 1.25f))->transform();
    rig.camDFCPoses.push_back(AddMarker("CamDFCPos0", rig.root, Vector3(3.5f, 1.4f, -L * 1.1f))->transform());
    rig.camDFCPoses.push_back(AddMarker("CamDFCPos1", rig.root, Vector3(-3.5f, 1.4f, -L * 1.1f))->transform());
    rig.hangarDist = 11.0f + L;
    rig.workerPos = AddMarker("WorkerPos", rig.root, Vector3(semi * 0.55f + 1.0f, 0, half * 0.55f),
                              Quaternion::Euler(0, -120, 0))->transform();
    rig.texCockpit = CockpitTexture(uid);
    return rig;
}

} // namespace content
