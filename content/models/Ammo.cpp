/*
 * Builds the model of one bomb or missile from code, as a single mesh on a single object. The row
 * chooses the kind, size, colours and fins, and the near flag chooses between a detailed shape and
 * a simpler one for distance. Both are modelled along z with the nose at +len/2 and the tail at
 * -len/2. Colours go into the mesh through SetColor, which holds until the next call, so the order
 * of the parts matters.
 */
#include "content/models/Library.h"
#include "content/models/MeshKit.h"
#include "content/models/Units.h"

#include "engine/Transform.h"

#include <cmath>

namespace content {

// Rows 5 to 9 are bombs and 10 to 14 missiles. BuildAmmoModel does not check the range itself.
bool AmmoHasModel(int row) { return row >= 5 && row <= 14; }
bool AmmoIsBomb(int row) { return row >= 5 && row <= 9; }

engine::GameObject* BuildAmmoModel(int row, bool near, engine::GameObject* parent) {
    const bool bomb = AmmoIsBomb(row);
    // Position within the kind, 0 to 4: row 8 is bomb 3, with a length of 1.1 + 0.54 = 1.64 and a
    // radius of 0.14 + 0.075 = 0.215.
    const int k = bomb ? row - 5 : row - 10;
    engine::GameObject* root =
        engine::GameObject::Create((bomb ? "Bomb " : "Missile ") + std::to_string(row) + (near ? " Near" : " Far"), parent);
    auto mat = SharedMaterial("Ordnance", engine::ShaderKind::Lit, engine::Color::white);
    mat->glossiness = 0.5f;
    MeshKit m(root->name);
    m.planarUv = false;
    if (bomb) {
        // Fatter and longer with each row; the last two are guided, with canards.
        const float len = 1.1f + 0.18f * k, r = 0.14f + 0.025f * k;
        const Color32 body = k % 2 ? Color32(70, 84, 60) : Color32(110, 110, 104);
        m.SetColor(body);
        if (near) {
            // Sections run from the pointed nose to the narrowed tail; the full radius r lasts
            // from 0.25 to -0.2 of the length.
            m.Loft({{len * 0.5f, 0, 0, 0, 2},
                    {len * 0.42f, 0, r * 0.7f, r * 0.7f, 2},
                    {len * 0.25f, 0, r, r, 2},
                    {-len * 0.2f, 0, r, r, 2},
                    {-len * 0.42f, 0, r * 0.45f, r * 0.45f, 2},
                    {-len * 0.5f, 0, r * 0.3f, r * 0.3f, 2}},
                   12);
            m.SetColor(220, 190, 40);
            // The yellow band lies on the tapering nose. Between the sections above, the body
            // shrinks from about 0.91 r to 0.84 r here, so 0.97 r and 0.93 r keep the band just
            // outside it.
            m.Cylinder(Vector3(0, 0, len * 0.3f), Vector3(0, 0, len * 0.34f), r * 0.97f, r * 0.93f, 12, false);
            m.SetColor(body);
            for (int f = 0; f < 4; ++f) {
                // Quarter turns starting at 45 degrees, so the fins stand as an X. They start
                // inside the body, at 0.4 r, which leaves no gap at the root.
                float a = f * 1.5707963f + 0.785f;
                Vector3 dir(std::cos(a), std::sin(a), 0);
                m.Panel(Vector3(0, 0, -len * 0.3f) + dir * (r * 0.4f), dir, r * 1.3f, len * 0.22f, len * 0.16f, len * 0.04f, 0.02f);
            }
            if (k >= 3)
                for (int f = 0; f < 4; ++f) {
                    float a = f * 1.5707963f + 0.785f;
                    Vector3 dir(std::cos(a), std::sin(a), 0);
                    m.Panel(Vector3(0, 0, len * 0.32f) + dir * (r * 0.7f), dir, r * 0.6f, len * 0.08f, len * 0.05f, 0.01f, 0.015f);
                }
        } else {
            // The two six-sided pieces meet at 0.4 of the length with the same radius r, so the
            // outline has no step.
            m.Cylinder(Vector3(0, 0, -len * 0.45f), Vector3(0, 0, len * 0.4f), r * 0.6f, r, 6);
            m.Cylinder(Vector3(0, 0, len * 0.4f), Vector3(0, 0, len * 0.5f), r, r * 0.3f, 6, false);
        }
    } else {
        // Missiles grow longer and slimmer from short-range to long-range rows.
        const float len = 1.5f + 0.22f * k, r = 0.07f + 0.008f * (k % 3);
        // Only the last row is dark. Length grows with every row, but the radius repeats through k
        // % 3: row 14 has a length of 2.38 and a radius of 0.078, the same radius as row 11.
        const Color32 body = k == 4 ? Color32(60, 64, 70) : Color32(226, 228, 224);
        m.SetColor(body);
        if (near) {
            m.Loft({{len * 0.5f, 0, 0, 0, 2},
                    {len * 0.44f, 0, r * 0.6f, r * 0.6f, 2},
                    {len * 0.36f, 0, r, r, 2},
                    {-len * 0.48f, 0, r, r, 2},
                    {-len * 0.5f, 0, r * 0.85f, r * 0.85f, 2}},
                   10);
            m.SetColor(k % 2 ? Color32(200, 60, 40) : Color32(230, 190, 40));
            // Two percent wider than the body, or the band would coincide with its surface.
            m.Cylinder(Vector3(0, 0, len * 0.18f), Vector3(0, 0, len * 0.22f), r * 1.02f, r * 1.02f, 10, false);
            m.SetColor(40, 40, 44);
            // The nose has narrowed to about 0.3 r at this point, so a ball of 0.45 r shows around
            // it as a dark tip.
            m.Sphere(Vector3(0, 0, len * 0.47f), Vector3(r * 0.45f, r * 0.45f, r * 0.6f), 8, 4);
            m.SetColor(body);
            for (int f = 0; f < 4; ++f) {
                // Odd k gives fins in a plus, even k in an X.
                float a = f * 1.5707963f + (k % 2 ? 0.0f : 0.785f);
                Vector3 dir(std::cos(a), std::sin(a), 0);
                m.Panel(Vector3(0, 0, -len * 0.32f) + dir * r, dir, r * (2.2f + 0.3f * (k % 3)), len * 0.16f, len * 0.06f, len * 0.1f, 0.012f);
                m.Panel(Vector3(0, 0, len * 0.3f) + dir * r, dir, r * 1.3f, len * 0.08f, len * 0.03f, len * 0.04f, 0.01f);
            }
        } else {
            // Seen from afar in flight: drawn a little fatter than the real one, with a long ogive and a
            // dark nozzle, so a few pixels still read as a missile and not a stick.
            const float fr = r * 1.6f;
            m.Loft({{len * 0.5f, 0, 0, 0, 2}, {len * 0.36f, 0, fr * 0.8f, fr * 0.8f, 2}, {len * 0.26f, 0, fr, fr, 2},
                    {-len * 0.46f, 0, fr, fr, 2}},
                   8);
            m.SetColor(50, 50, 54);
            // Fills the last 4 percent of the length, where the body above stops.
            m.Cylinder(Vector3(0, 0, -len * 0.5f), Vector3(0, 0, -len * 0.46f), fr * 0.75f, fr, 8);
            m.SetColor(body);
            for (int f = 0; f < 4; ++f) {
                float a = f * 1.5707963f + 0.785f;
                Vector3 dir(std::cos(a), std::sin(a), 0);
                // Fins are measured from the widened radius fr; from r they would start inside the
                // body and look shorter.
                m.Panel(Vector3(0, 0, -len * 0.28f) + dir * fr, dir, fr * 2.0f, len * 0.2f, len * 0.07f, len * 0.12f, 0.02f);
                m.Panel(Vector3(0, 0, len * 0.22f) + dir * fr, dir, fr * 1.1f, len * 0.08f, len * 0.04f, len * 0.04f, 0.015f);
            }
        }
    }
    root->AddComponent<engine::MeshFilter>(m.Finish());
    root->AddComponent<engine::MeshRenderer>(mat);
    return root;
}

} // namespace content
