/*
 * Checks the cockpit overlay in two independent ways. The dial functions are compared with small
 * tables of reading and angle, with no scene involved. The overlay itself is built under a camera,
 * and its mesh triangles are projected into the view to prove that none covers the centre.
 */
#include "combat/PlayerCockpit.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "tests/common/SceneFixture.h"

#include <cmath>
#include <tuple>

namespace {

using engine::Vector3;

class PlayerCockpitTest : public testing_support::SceneFixture {};

// The speed needle runs from -150 to 150 degrees over 0 to 100 and stops there: 25 gives -150 + 25
// * 3 = -75, and 180 still gives 150.
TEST_F(PlayerCockpitTest, TheDialsReadTheRealSpeedAltitudeAndHeading) {
    for (auto [speed, angle] : {std::tuple{0.0f, -150.0f}, {50.0f, 0.0f}, {100.0f, 150.0f}, {180.0f, 150.0f}, {25.0f, -75.0f}})
        EXPECT_FLOAT_EQ(CockpitOverlay::SpeedAngle(speed), angle) << speed;
    // Whole turns drop out: 150 at 100 per turn is 1.5 turns, which reads 180 degrees.
    for (auto [alt, perTurn, angle] : {std::tuple{150.0f, 100.0f, 180.0f}, {1250.0f, 1000.0f, 90.0f}, {25.0f, 100.0f, 90.0f}})
        EXPECT_NEAR(CockpitOverlay::AltitudeAngle(alt, perTurn), angle, 1e-3f) << alt;
    // The card turns against the heading, and 450 wraps to 90 before the sign changes.
    for (auto [heading, card] : {std::tuple{0.0f, 0.0f}, {90.0f, -90.0f}, {450.0f, -90.0f}})
        EXPECT_NEAR(CockpitOverlay::HeadingCardAngle(heading), card, 1e-3f) << heading;
}

TEST_F(PlayerCockpitTest, NothingCoversTheMiddleOfTheWindscreen) {
    const float fov = 50, aspect = 16.0f / 9.0f;
    engine::GameObject* cam = engine::GameObject::Create("Camera");
    engine::GameObject* overlay = BuildCockpitOverlay(cam, fov, aspect);
    overlay->SetActive(true);
    const float tanHalf = std::tan(fov * 0.5f * engine::Mathf::Deg2Rad);
    // Points of the view (as x/z, y/z from the camera) within 40 % of the half height of the centre.
    std::vector<std::pair<float, float>> probes = {{0, 0}};
    // Sixteen points, 22.5 degrees apart, ring the centre at 0.4 * tan(25 degrees), about 0.187.
    for (int i = 0; i < 16; ++i) {
        const float a = i * 3.14159265f / 8;
        probes.push_back({0.4f * tanHalf * std::cos(a), 0.4f * tanHalf * std::sin(a)});
    }
    auto cross = [](float ax, float ay, float bx, float by, float px, float py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    // Counted so that an overlay without meshes cannot pass by having nothing to test.
    int triangles = 0;
    for (auto* r : overlay->GetComponentsInChildren<engine::MeshRenderer>()) {
        const engine::Mesh* mesh = r->mesh();
        ASSERT_NE(mesh, nullptr);
        std::vector<std::pair<float, float>> view;
        for (const Vector3& v : mesh->vertices) {
            const Vector3 w = r->transform()->TransformPoint(v);
            // Dividing by depth gives the same x/z, y/z plane the probes use.
            view.push_back({w.x / w.z, w.y / w.z});
        }
        for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
            ++triangles;
            const auto& a = view[mesh->triangles[t]];
            const auto& b = view[mesh->triangles[t + 1]];
            const auto& c = view[mesh->triangles[t + 2]];
            for (auto [px, py] : probes) {
                const float d1 = cross(a.first, a.second, b.first, b.second, px, py);
                const float d2 = cross(b.first, b.second, c.first, c.second, px, py);
                const float d3 = cross(c.first, c.second, a.first, a.second, px, py);
                // Either winding counts as covering, and so does a probe exactly on an edge.
                const bool inside = (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
                EXPECT_FALSE(inside) << r->gameObject()->name << " covers (" << px << ", " << py << ")";
            }
        }
    }
    EXPECT_GT(triangles, 100); // the frame, the panel and three dials are there
}

} // namespace
