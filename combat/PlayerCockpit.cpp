#include "combat/PlayerCockpit.h"

#include "combat/Player.h"

#include "content/models/Library.h"
#include "content/models/MeshKit.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>
#include <string>

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kSweep = 300;
constexpr float kPi = 3.14159265f;

// Points in the overlay's plane from (u, v) in -1..1 over its half width and half height.
struct Frame {
    float w, h;
    Vector3 P(float u, float v, float z = 0) const { return Vector3(u * w, v * h, z); }
};

engine::MaterialPtr OverlayMaterial() {
    auto mat = std::make_shared<engine::Material>("Cockpit Overlay", engine::ShaderKind::Transparent,
                                                  engine::Color::white);
    mat->doubleSided = true;
    return mat;
}

GameObject* AddPart(const std::string& name, GameObject* parent, content::MeshKit& kit, int order) {
    static engine::MaterialPtr mat = OverlayMaterial();
    GameObject* go = content::AddMeshObject(name, parent, kit.Finish(), mat);
    auto* r = go->GetComponent<engine::MeshRenderer>();
    r->noBatching = true;
    r->sortingOrder = order; // over the effects; needles over their dials
    return go;
}

// A flat ring or disc around c in the plane (radii in plane units).
void Ring(content::MeshKit& k, const Vector3& c, float r0, float r1, int segments) {
    const Vector3 behind = c + Vector3(0, 0, 1);
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        const Vector3 d0(std::sin(a0), std::cos(a0), 0), d1(std::sin(a1), std::cos(a1), 0);
        if (r0 <= 0)
            k.Triangle(c, c + d0 * r1, c + d1 * r1, behind);
        else
            k.Quad(c + d0 * r0, c + d0 * r1, c + d1 * r1, c + d1 * r0, behind);
    }
}

// A short radial tick at angle a (degrees clockwise from up).
void Tick(content::MeshKit& k, const Vector3& c, float a, float r0, float r1, float width) {
    const float rad = a * engine::Mathf::Deg2Rad;
    const Vector3 d(std::sin(rad), std::cos(rad), 0), s(d.y, -d.x, 0);
    k.Quad(c + d * r0 - s * width, c + d * r1 - s * width, c + d * r1 + s * width, c + d * r0 + s * width,
           c + Vector3(0, 0, 1));
}

// A needle pointing up from its pivot, to be turned about the view axis.
GameObject* Needle(const std::string& name, GameObject* dial, float length, float width, uint8_t r, uint8_t g,
                   uint8_t b) {
    content::MeshKit k(name);
    k.SetColor(r, g, b, 255);
    const Vector3 behind(0, 0, 1);
    k.Quad(Vector3(-width, -0.15f * length, 0), Vector3(-width * 0.5f, length, 0), Vector3(width * 0.5f, length, 0),
           Vector3(width, -0.15f * length, 0), behind);
    GameObject* go = AddPart(name, dial, k, 102);
    // Well in front of the face: parts are ordered by the distance of their bounds.
    go->transform()->SetLocalPosition(Vector3(0, 0, -0.03f));
    return go;
}

// A dial face with its rim and ticks over `sweep` degrees (0 for a full circle of 12).
GameObject* Dial(const std::string& name, GameObject* parent, const Vector3& c, float radius, float sweep, int ticks) {
    GameObject* dial = GameObject::Create(name, parent);
    dial->transform()->SetLocalPosition(c);
    content::MeshKit k(name + " Face");
    k.SetColor(150, 150, 145, 255);
    Ring(k, Vector3::zero, radius * 0.93f, radius * 1.08f, 40);
    k.SetColor(12, 14, 12, 255);
    Ring(k, Vector3::zero, 0, radius * 0.93f, 40);
    k.SetColor(230, 230, 215, 255);
    for (int i = 0; i < ticks; ++i) {
        const float a = sweep > 0 ? -sweep / 2 + sweep * i / (ticks - 1) : 360.0f * i / ticks;
        Tick(k, Vector3(0, 0, -0.0005f), a, radius * (i % 2 ? 0.8f : 0.7f), radius * 0.9f, radius * 0.025f);
    }
    AddPart(name + " Face", dial, k, 100);
    return dial;
}

} // namespace

float CockpitOverlay::SpeedAngle(float speed) {
    return -kSweep / 2 + kSweep * engine::Mathf::Clamp01(speed / kFullScaleSpeed);
}

float CockpitOverlay::AltitudeAngle(float altitude, float unitsPerTurn) {
    return 360.0f * engine::Mathf::Repeat(altitude, unitsPerTurn) / unitsPerTurn;
}

float CockpitOverlay::HeadingCardAngle(float heading) {
    return -engine::Mathf::Repeat(heading, 360.0f);
}

void CockpitOverlay::LateUpdate() {
    const Player* p = Player::Me;
    if (!p) return;
    // Clockwise on the dial is a negative turn about the camera's forward axis.
    auto turn = [](engine::Transform* t, float clockwise) {
        if (t) t->SetLocalRotation(Quaternion::Euler(0, 0, -clockwise));
    };
    const engine::Transform* t = p->transform();
    turn(SpeedNeedle.Get(), SpeedAngle(p->Speed));
    turn(AltitudeNeedle.Get(), AltitudeAngle(t->position().y, 100));
    turn(AltitudeNeedleShort.Get(), AltitudeAngle(t->position().y, 1000));
    turn(HeadingCard.Get(), HeadingCardAngle(t->eulerAngles().y));
}

GameObject* BuildCockpitOverlay(GameObject* cameraObject, float fovDegrees, float aspect) {
    const float z = CockpitOverlay::kDistance;
    const float h = z * std::tan(fovDegrees * 0.5f * engine::Mathf::Deg2Rad) * 1.02f;
    const Frame f{h * aspect, h};
    GameObject* root = GameObject::Create("CockpitPlane", cameraObject);
    root->transform()->SetLocalPosition(Vector3(0, 0, z));
    auto* overlay = root->AddComponent<CockpitOverlay>();

    content::MeshKit k("Cockpit Frame");
    const Vector3 behind(0, 0, 1);
    const int n = 24;
    // Canopy bow: an arch over the top, dark above it, a lighter edge below.
    auto arch = [](float u) { return 0.80f - 0.22f * u * u; };
    for (int i = 0; i < n; ++i) {
        const float u0 = -1.05f + 2.1f * i / n, u1 = -1.05f + 2.1f * (i + 1) / n;
        k.SetColor(30, 33, 37, 255);
        k.Quad(f.P(u0, arch(u0)), f.P(u0, 1.05f), f.P(u1, 1.05f), f.P(u1, arch(u1)), behind);
        k.SetColor(70, 76, 84, 255);
        k.Quad(f.P(u0, arch(u0) - 0.035f), f.P(u0, arch(u0)), f.P(u1, arch(u1)), f.P(u1, arch(u1) - 0.035f), behind);
    }
    // Two slanted posts from the coaming to the bow, well out to the sides.
    for (float side : {-1.0f, 1.0f}) {
        k.SetColor(46, 50, 56, 255);
        const float ub = 0.60f, ut = 0.90f;
        k.Quad(f.P(side * ub, -0.55f), f.P(side * (ub + 0.06f), -0.55f), f.P(side * (ut + 0.06f), arch(ut) - 0.02f),
               f.P(side * ut, arch(ut) - 0.02f), behind);
    }
    // Instrument panel coaming, lowest in the middle under the sight line.
    auto coaming = [](float u) { return -0.56f - 0.05f * std::cos(u * kPi / 2); };
    for (int i = 0; i < n; ++i) {
        const float u0 = -1.05f + 2.1f * i / n, u1 = -1.05f + 2.1f * (i + 1) / n;
        k.SetColor(28, 30, 33, 255);
        k.Quad(f.P(u0, -1.05f), f.P(u0, coaming(u0)), f.P(u1, coaming(u1)), f.P(u1, -1.05f), behind);
        k.SetColor(55, 58, 62, 255);
        k.Quad(f.P(u0, coaming(u0)), f.P(u0, coaming(u0) + 0.025f), f.P(u1, coaming(u1) + 0.025f), f.P(u1, coaming(u1)),
               behind);
    }
    // Transparent parts are drawn farthest first: the frame sits a little behind the dials,
    // scaled so it still fills the view.
    GameObject* frame = AddPart("Cockpit Frame", root, k, 100);
    const float back = 0.15f, grow = (z + back) / z;
    frame->transform()->SetLocalPosition(Vector3(0, 0, back));
    frame->transform()->SetLocalScale(Vector3(grow, grow, 1));

    // The dials sit low on the panel: airspeed left, altitude right, the compass between them.
    const float r = 0.13f * h;
    GameObject* speed = Dial("Airspeed", root, f.P(-0.36f, -0.75f, -0.001f), r, kSweep, 11);
    overlay->SpeedNeedle = Needle("Airspeed Needle", speed, r * 0.85f, r * 0.06f, 240, 240, 230)->transform();
    GameObject* alt = Dial("Altimeter", root, f.P(0.36f, -0.75f, -0.001f), r, 0, 10);
    overlay->AltitudeNeedleShort = Needle("Altimeter Short", alt, r * 0.55f, r * 0.09f, 240, 200, 80)->transform();
    overlay->AltitudeNeedle = Needle("Altimeter Long", alt, r * 0.85f, r * 0.05f, 240, 240, 230)->transform();
    GameObject* compass = Dial("Compass", root, f.P(0, -0.76f, -0.001f), r * 0.9f, 0, 0);
    {
        content::MeshKit card("Compass Card");
        card.SetColor(230, 230, 215, 255);
        for (int i = 0; i < 12; ++i)
            Tick(card, Vector3::zero, 30.0f * i, r * (i % 3 ? 0.62f : 0.5f), r * 0.8f, r * 0.03f);
        card.SetColor(230, 60, 40, 255);
        Tick(card, Vector3(0, 0, -0.0005f), 0, r * 0.3f, r * 0.8f, r * 0.07f); // north
        GameObject* cardObj = AddPart("Compass Card", compass, card, 101);
        cardObj->transform()->SetLocalPosition(Vector3(0, 0, -0.015f));
        overlay->HeadingCard = cardObj->transform();
        content::MeshKit mark("Lubber Line");
        mark.SetColor(255, 210, 60, 255);
        Tick(mark, Vector3::zero, 0, r * 0.8f, r * 0.98f, r * 0.05f);
        AddPart("Lubber Line", compass, mark, 102)->transform()->SetLocalPosition(Vector3(0, 0, -0.03f));
    }
    root->SetActive(false);
    return root;
}
