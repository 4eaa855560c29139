/*
 * Draws the cockpit overlay in code and hangs it before the camera. CockpitTexture computes every
 * pixel once per uid and keeps the result, and BuildCockpitPlane puts that texture on a quad sized
 * from the field of view. Within a pixel later parts paint over earlier ones: frame, then panel,
 * dials and display, then grain.
 */
#include "content/models/Cockpit.h"

#include "content/models/Library.h"
#include "content/models/MeshKit.h"

#include "engine/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace content {

engine::TexturePtr CockpitTexture(int uid) {
    // Holds each texture until the program ends, and all planes of a uid share it. There is no
    // lock, so calls must not overlap between threads.
    static std::map<int, engine::TexturePtr> cache;
    auto it = cache.find(uid);
    if (it != cache.end()) return it->second;
    const int w = 512, h = 256;
    auto tex = std::make_shared<engine::Texture2D>(w, h);
    tex->name = "Cockpit " + std::to_string(uid);
    tex->wrapMode = engine::TextureWrapMode::Clamp;
    const bool old = uid == 0;
    const engine::Color32 frame = old ? engine::Color32(70, 66, 52, 255) : engine::Color32(46, 50, 56, 255);
    const engine::Color32 panel(28, 30, 33, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float u = (x + 0.5f) / w, v = (y + 0.5f) / h; // v = 0 at the bottom
            // Alpha 0 is the open view; a pixel that no part below claims stays clear.
            engine::Color32 c(0, 0, 0, 0);
            // The integer divisions give each block of 2 by 2 pixels the same grain, and the fixed
            // last argument repeats the pattern for every uid.
            float grain = 0.9f + 0.2f * Hash01(x / 2, y / 2, 7);
            // Canopy bow: an arch across the top and two slanted posts.
            float arch = 0.93f - 0.12f * (u - 0.5f) * (u - 0.5f) * 4.0f;
            bool bow = v > arch && v < arch + 0.035f;
            // Taking the absolute distance from the middle draws both posts at once. They lean
            // outwards: at v = 0.3 they stand at u = 0.17 and 0.83, at v = 0.7 at u = 0.07 and
            // 0.93.
            float post = std::fabs(std::fabs(u - 0.5f) - (0.33f + (v - 0.3f) * 0.25f));
            bool posts = post < 0.018f && v > 0.3f;
            bool top = v > arch + 0.035f;
            if (bow || posts) c = frame;
            if (top) c = engine::Color32(frame.r / 2, frame.g / 2, frame.b / 2, 255);
            // Instrument panel coaming with a notch for the head-up display.
            float coaming = 0.26f + 0.05f * std::cos((u - 0.5f) * 3.14159f);
            bool notch = std::fabs(u - 0.5f) < 0.09f && v > coaming - 0.02f && v < coaming + 0.07f;
            if (v < coaming || notch) {
                c = panel;
                if (notch) c = engine::Color32(20, 22, 24, 255);
                // Dials.
                for (int d = 0; d < 6; ++d) {
                    float cx = 0.18f + d * 0.128f + (d >= 3 ? 0.0f : 0.0f), cy = 0.11f;
                    if (d == 2 || d == 3) continue; // the centre stays clear for the display screen
                    // The texture is twice as wide as high, so du is doubled to keep the dials
                    // round.
                    float du = (u - cx) * 2.0f, dv = v - cy;
                    float r = std::sqrt(du * du + dv * dv);
                    if (r < 0.07f) c = r > 0.062f ? engine::Color32(120, 120, 120, 255) : engine::Color32(12, 14, 12, 255);
                    // Distance from a line through the dial's centre; adding d to the angle turns
                    // each needle differently.
                    float needle = std::fabs(du * std::sin(0.7f + d) - dv * std::cos(0.7f + d));
                    if (r < 0.055f && needle < 0.006f) c = engine::Color32(230, 230, 220, 255);
                }
                // A green display in the middle.
                if (std::fabs(u - 0.5f) < 0.085f && v > 0.04f && v < 0.2f) {
                    c = engine::Color32(14, 40, 22, 255);
                    if (std::fmod(v * 80.0f, 1.0f) < 0.12f || std::fabs(u - 0.5f) < 0.002f) c = engine::Color32(60, 200, 90, 255);
                }
            }
            // Grain touches only painted pixels, and the minimum stops a brightened channel from
            // overflowing its byte.
            if (c.a) {
                c.r = static_cast<uint8_t>(std::min(255.0f, c.r * grain));
                c.g = static_cast<uint8_t>(std::min(255.0f, c.g * grain));
                c.b = static_cast<uint8_t>(std::min(255.0f, c.b * grain));
            }
            tex->SetPixel(x, y, c);
        }
    tex->Apply();
    cache.emplace(uid, tex);
    return tex;
}

engine::GameObject* BuildCockpitPlane(engine::GameObject* cameraObject, float fovDegrees, float aspect, int uid) {
    // The camera's near plane must be closer than this, or the overlay is cut away.
    const float z = 0.5f;
    // Half sizes, with 2 percent to spare so no edge shows. At 60 degrees h is 0.5 * 0.577 * 1.02
    // = 0.294, and an aspect of 16:9 makes w 0.523. The quad isn't resized if the field of view
    // changes later.
    const float h = z * std::tan(fovDegrees * 0.5f * engine::Mathf::Deg2Rad) * 1.02f, w = h * aspect;
    auto mesh = std::make_shared<engine::Mesh>("Cockpit Plane");
    mesh->vertices = {{-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}};
    mesh->normals.assign(4, engine::Vector3(0, 0, -1));
    mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->colors.assign(4, engine::Color32(255, 255, 255, 255));
    // Corners run from bottom left anticlockwise, matching uv, where v = 0 is the bottom of the
    // picture.
    mesh->triangles = {0, 3, 2, 0, 2, 1};
    mesh->RecalculateBounds();
    auto mat = std::make_shared<engine::Material>("Cockpit", engine::ShaderKind::Transparent, engine::Color::white);
    mat->mainTexture = CockpitTexture(uid);
    mat->doubleSided = true;
    engine::GameObject* go = AddMeshObject("CockpitPlane", cameraObject, mesh, mat);
    go->transform()->SetLocalPosition(engine::Vector3(0, 0, z));
    auto* r = go->GetComponent<engine::MeshRenderer>();
    r->noBatching = true;
    r->sortingOrder = 100; // over the effects

    return go;
}

} // namespace content
