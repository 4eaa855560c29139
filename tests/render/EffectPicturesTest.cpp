// How effects look: smoke that meets the ground fades into it instead of
// showing the line where the ground cuts its quads, and far trails stay soft
// ribbons a few pixels wide instead of breaking up into hard one-pixel lines.
#include "tests/common/SceneFixture.h"
#include "tests/render/OffscreenWindow.h"

#include "content/models/Library.h"
#include "content/models/MeshKit.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Terrain.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TrailRenderer.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlPlatform.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace engine;

namespace {

class EffectPictures : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        std::string error;
        window = testing_support::OpenOffscreenWindow(480, 320, &error);
        if (!window) GTEST_SKIP() << "offscreen GL is not available here (" << error << ")";
    }
    void TearDown() override {
        World::Clear();
        content::ClearContentCaches();
        window.reset();
        Texture2D::decodeImages = false;
        RenderSettings::Reset();
        SceneFixture::TearDown();
    }
    std::unique_ptr<platform::SdlPlatform> window;
};

double LumaAt(const std::vector<uint8_t>& px, int w, int x, int y) {
    const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    return 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
}

} // namespace

/// The picture of one big still puff of white smoke whose lower part sinks into a
/// ground at height 0 (terrain, or a flat model); gives back how bright the smoke
/// is right above the ground as a fraction of its core's brightness.
double SmokeEdgeOverCore(platform::SdlPlatform& window, bool terrainGround, const std::string& file) {
    auto* camGo = GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 0, 0, 1);
    cam->farClipPlane = 1000;
    camGo->transform()->SetPosition({0, 2, -40});

    if (terrainGround) {
        auto data = std::make_shared<TerrainData>(17, Vector3(400, 10, 400));
        auto* tile = GameObject::Create("Ground");
        tile->transform()->SetPosition({-200, 0, -200});
        tile->AddComponent<Terrain>(data);
    } else {
        content::MeshKit kit("Ground");
        kit.SetColor(60, 60, 60);
        kit.Box({0, -0.5f, 0}, {400, 1, 400});
        content::AddMeshObject("Ground", nullptr, kit.Finish(),
                               content::SharedMaterial("Soft Test Ground", ShaderKind::Unlit, Color(0.25f, 0.25f, 0.25f)));
    }

    auto* smokeGo = GameObject::Create("Smoke");
    smokeGo->transform()->SetPosition({0, 2, 0});
    auto* smoke = smokeGo->AddComponent<ParticleSystem>();
    smoke->playOnAwake = false;
    smoke->loop = false;
    smoke->emission.rateOverTime = 0;
    smoke->shape = ParticleShape::Point;
    smoke->startSpeed = 0;
    smoke->startSize = 12;
    smoke->startRotation = 0;
    smoke->startLifetime = 100;
    smoke->fadeOut = 0;
    smoke->blend = ParticleBlend::Alpha;
    smoke->lit = false;
    smoke->Emit(1);
    smoke->Simulate(0.01f);

    window.Render();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(window.ReadFrame(px, w, h));
    const std::filesystem::path dir = AIRFIGHT_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(dir);
    platform::gl::WritePng((dir / file).string(), w, h, px);

    auto row = [&](float worldY) { return h - 1 - static_cast<int>(cam->WorldToScreenPoint({0, worldY, 0}).y); };
    const int x = w / 2;
    const double ground = LumaAt(px, w, x + 150, row(0.05f)); // the ground beside the smoke
    const double core = LumaAt(px, w, x, row(2.5f));
    const double edge = LumaAt(px, w, x, row(0.05f));
    EXPECT_GT(core, ground + 60) << "the smoke does not show";
    World::Clear();
    return (edge - ground) / std::max(1.0, core - ground);
}

TEST_F(EffectPictures, SmokeFadesWhereTheTerrainCutsIt) {
    // A hard cut leaves the smoke nearly as bright right above the ground as in its core.
    EXPECT_LT(SmokeEdgeOverCore(*window, true, "smoke-on-terrain.png"), 0.35);
}

TEST_F(EffectPictures, SoftParticlesFadeWhereAModelCutsThem) {
    RenderSettings::softParticles = true;
    const double soft = SmokeEdgeOverCore(*window, false, "smoke-on-model-soft.png");
    RenderSettings::softParticles = false;
    const double hard = SmokeEdgeOverCore(*window, false, "smoke-on-model.png");
    EXPECT_LT(soft, 0.35);
    EXPECT_GT(hard, 0.6) << "the smoke fades without soft particles: the test shows nothing";
}

TEST_F(EffectPictures, FarTrailIsASoftRibbonThatFadesTowardsItsTail) {
    auto* camGo = GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 0, 0, 1);

    // A wing-tip trail 80 units away, drawn right to left across the view.
    auto* tip = GameObject::Create("Tip");
    tip->transform()->SetPosition({30, 0, 80});
    auto* trail = tip->AddComponent<TrailRenderer>();
    trail->time = 2;
    trail->startWidth = 0.1f;
    trail->endWidth = 0.02f;
    trail->startColor = Color(1, 1, 1, 1);
    trail->endColor = Color(1, 1, 1, 0);
    trail->additive = true;
    trail->minVertexDistance = 0.5f;
    for (int i = 0; i <= 60; ++i) {
        tip->transform()->SetPosition({30 - i * 1.0f, 0, 80});
        StepFrames(1, 1.0 / 60.0);
    }

    window->Render();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(window->ReadFrame(px, w, h));
    const std::filesystem::path dir = AIRFIGHT_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(dir);
    platform::gl::WritePng((dir / "far-trail.png").string(), w, h, px);

    // Rows the trail lights in one column, and its brightest pixel there.
    auto column = [&](float worldX, int& lit, double& peak) {
        const int x = static_cast<int>(cam->WorldToScreenPoint({worldX, 0, 80}).x);
        const int y0 = h - 1 - static_cast<int>(cam->WorldToScreenPoint({worldX, 0, 80}).y);
        lit = 0;
        peak = 0;
        for (int y = std::max(0, y0 - 8); y <= std::min(h - 1, y0 + 8); ++y) {
            const double l = LumaAt(px, w, x, y);
            if (l > 2) ++lit;
            peak = std::max(peak, l);
        }
    };
    int headRows = 0, tailRows = 0;
    double headPeak = 0, tailPeak = 0;
    column(-25, headRows, headPeak); // near the head: young
    column(20, tailRows, tailPeak);  // near the tail: old
    EXPECT_GE(headRows, 3) << "the ribbon is a hard line";
    EXPECT_GT(headPeak, 20) << "the trail does not show";
    EXPECT_LT(tailPeak, headPeak * 0.6) << "the trail does not fade with age";
}
