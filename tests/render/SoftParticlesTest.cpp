// Effects that meet the ground fade into it instead of showing a hard edge
// along the line where the ground cuts their quads.
#include "tests/common/SceneFixture.h"

#include "content/models/Library.h"
#include "content/models/MeshKit.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlPlatform.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace engine;

namespace {

// Renders one white smoke quad that is cut by a flat ground, and measures in the finished picture
// how bright the smoke is just above the cut. The fixture supplies an offscreen window and a fixed
// quality level, and skips the test when no window opens. The test compares three pixels of one
// column, taken from the ground, the smoke's core and its lower edge, so the result doesn't hang
// on absolute brightness.
class SoftParticles : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        platform::SdlOptions o;
        o.width = 480;
        o.height = 320;
        o.fixedFrameSeconds = 1.0 / 60.0;
        o.vsync = false;
        window = std::make_unique<platform::SdlPlatform>(o);
        std::string error;
        if (!window->Open(&error)) {
            window.reset();
            GTEST_SKIP() << "offscreen GL is not available here (" << error << ")";
        }
        Screen::qualityLevel = 2;
    }
    void TearDown() override {
        World::Clear();
        content::ClearContentCaches();
        window.reset();
        Texture2D::decodeImages = false;
        SceneFixture::TearDown();
    }
    std::unique_ptr<platform::SdlPlatform> window;
};

// Expects packed rows of four bytes per pixel with y from the top; x and y must lie inside the
// picture.
double LumaAt(const std::vector<uint8_t>& px, int w, int x, int y) {
    const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    return 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
}

} // namespace

TEST_F(SoftParticles, SmokeFadesWhereTheGroundCutsIt) {
    auto* camGo = GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 0, 0, 1);
    cam->farClipPlane = 1000;
    camGo->transform()->SetPosition({0, 2, -40});

    content::MeshKit kit("Ground");
    kit.SetColor(60, 60, 60);
    // Centred at y = -0.5 and 1 high, the box has its top face at exactly y = 0, the height from
    // which the sample rows are measured.
    kit.Box({0, -0.5f, 0}, {400, 1, 400});
    content::AddMeshObject("Ground", nullptr, kit.Finish(),
                           content::SharedMaterial("Soft Test Ground", ShaderKind::Unlit, Color(0.25f, 0.25f, 0.25f)));

    // One big still puff of white smoke whose lower part sinks into the ground.
    auto* smokeGo = GameObject::Create("Smoke");
    smokeGo->transform()->SetPosition({0, 2, 0});
    auto* smoke = smokeGo->AddComponent<ParticleSystem>();
    smoke->playOnAwake = false;
    smoke->loop = false;
    // With no emission over time, no loop and no start on awake, the Emit(1) below is the only
    // source of particles.
    smoke->emission.rateOverTime = 0;
    smoke->shape = ParticleShape::Point;
    smoke->startSpeed = 0;
    // Centred at y = 2, a quad of size 12 reaches from -4 to 8, so the ground cuts well into it.
    smoke->startSize = 12;
    smoke->startRotation = 0;
    smoke->startLifetime = 100;
    // No fade with age, no lighting and a long lifetime: any dimming towards the ground must then
    // come from the meeting with the ground itself.
    smoke->fadeOut = 0;
    smoke->blend = ParticleBlend::Alpha;
    smoke->lit = false;
    smoke->Emit(1);
    StepFrames(1);

    window->Render();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(window->ReadFrame(px, w, h));
    const std::filesystem::path dir = AIRFIGHT_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(dir);
    platform::gl::WritePng((dir / "soft-smoke.png").string(), w, h, px);

    // Turns a height above the ground at the smoke's depth into a picture row, flipping y because
    // screen points count from the bottom.
    auto row = [&](float worldY) { return h - 1 - static_cast<int>(cam->WorldToScreenPoint({0, worldY, 0}).y); };
    const int x = w / 2;
    const double ground = LumaAt(px, w, x, h - 4);
    const double core = LumaAt(px, w, x, row(2.5f));
    const double edge = LumaAt(px, w, x, row(0.05f));
    // Also keeps the division below sound, since core - ground is then over 60. With ground 60 and
    // core 200, an edge of 100 gives 40 / 140 = 0.29 and passes, while a hard edge of 190 gives
    // 0.93 and fails.
    ASSERT_GT(core, ground + 60) << "the smoke does not show";
    // A hard cut leaves the smoke nearly as bright right above the ground as in its core.
    EXPECT_LT((edge - ground) / (core - ground), 0.35) << "edge " << edge << ", core " << core << ", ground " << ground;
}
