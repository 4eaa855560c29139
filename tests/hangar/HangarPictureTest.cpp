// The hangar through the real renderer, offscreen: the home screen's view of
// the equipped fighter with its bombs and missiles on their pylons. The
// picture is kept as a PNG in the build tree.
#include "tests/common/SceneFixture.h"
#include "tests/render/OffscreenWindow.h"

#include "flow/HangarCamera.h"
#include "flow/HangarFighter.h"
#include "flow/HangarManager.h"
#include "flow/HangarMissile.h"
#include "flow/HangarScene.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlPlatform.h"

#include "core/CommonDB.h"
#include "core/GameClient.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "ui/GUIManager.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace engine;

namespace {

struct Picture {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    const uint8_t* at(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; } // y from the top
    /// Pixels whose colour differs from the other picture's by more than `threshold` in some channel.
    int ChangedPixels(const Picture& o, int threshold) const {
        int n = 0;
        for (size_t i = 0; i + 3 < px.size(); i += 4)
            for (int k = 0; k < 3; ++k)
                if (std::abs(static_cast<int>(px[i + k]) - static_cast<int>(o.px[i + k])) > threshold) {
                    ++n;
                    break;
                }
        return n;
    }
    /// Mean absolute difference to another picture over a square around (cx, cy).
    double DiffAround(const Picture& o, int cx, int cy, int r) const {
        double d = 0;
        int n = 0;
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                for (int k = 0; k < 3; ++k) d += std::abs(static_cast<int>(at(x, y)[k]) - static_cast<int>(o.at(x, y)[k]));
                ++n;
            }
        return d / std::max(1, n * 3);
    }
};

class HangarPicture : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        std::string error;
        window = testing_support::OpenOffscreenWindow(640, 360, &error);
        if (!window) GTEST_SKIP() << "offscreen GL is not available here (" << error << "); the hangar picture is skipped";
        savedFighters = CommonDB::Fighters;
        CommonDB::Fighters.assign(6, CommonDB::FighterData{});
        profile.fighter_id = 4;
        profile.slot_1 = 8;
        profile.slot_2 = 13;
        MenuLinks::Client = [this] { return &profile; };
    }
    void TearDown() override {
        World::Clear();
        window.reset();
        Texture2D::decodeImages = false;
        GUIManager::CurrentSection = SECTION::None;
        MenuLinks::Client = nullptr;
        if (!savedFighters.empty()) CommonDB::Fighters = savedFighters;
        SceneFixture::TearDown();
    }
    Picture Draw(const std::string& saveAs = "") {
        window->Render();
        Picture p;
        EXPECT_TRUE(window->ReadFrame(p.px, p.w, p.h));
        if (!saveAs.empty()) {
            std::filesystem::path dir = AIRFIGHT_TEST_OUTPUT_DIR;
            std::filesystem::create_directories(dir);
            EXPECT_TRUE(platform::gl::WritePng((dir / saveAs).string(), p.w, p.h, p.px));
        }
        return p;
    }
    std::unique_ptr<platform::SdlPlatform> window;
    std::vector<CommonDB::FighterData> savedFighters;
    GameClient profile{true};
};

TEST_F(HangarPicture, TheEquippedFighterStandsWithItsStores) {
    flow::HangarManager* manager = flow::BuildHangarScene();
    GUIManager::CurrentSection = SECTION::Home;
    StepFrames(30);
    flow::HangarFighter& f = *manager->Fighters[4].Get();
    ASSERT_TRUE(f.gameObject()->activeSelf());
    Picture with = Draw("hangar-home.png");

    engine::Camera* cam = manager->HangCamera->Cam.Get();
    auto pixel = [&](const Vector3& world, int& x, int& y) {
        Vector3 s = cam->WorldToScreenPoint(world);
        x = static_cast<int>(s.x);
        y = with.h - 1 - static_cast<int>(s.y);
        return s.z > 0 && x >= 0 && y >= 0 && x < with.w && y < with.h;
    };
    // The stores: hide them and pixels around the pylons change (parts of them
    // hide under the wings, so count changed pixels rather than probe points).
    for (auto* mounts : {&f.Bombs, &f.Missiles})
        for (auto& m : *mounts) m->ShowMissile(-1);
    Picture bare = Draw();
    EXPECT_GT(with.ChangedPixels(bare, 30), 60) << "the stores are drawn";

    // The fighter: hide it and its centre changes.
    int cx = 0, cy = 0;
    ASSERT_TRUE(pixel(f.transform()->position(), cx, cy));
    f.gameObject()->SetActive(false);
    Picture empty = Draw();
    EXPECT_GT(bare.DiffAround(empty, cx, cy, 6), 10.0) << "no fighter at its projected centre";
}

} // namespace
