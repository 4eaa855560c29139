// Pictures through the real renderer, offscreen: a level with terrain, sky and
// a fighter in each weather, and the hangar with its fighter. Each picture is
// checked for what must be in it and kept as a PNG in the build tree.
#include "tests/common/SceneFixture.h"
#include "tests/render/OffscreenWindow.h"

#include "flow/LevelManager.h"
#include "flow/Levels.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlPlatform.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderStats.h"
#include "engine/render/Texture2D.h"
#include "content/models/Fighters.h"
#include "content/models/TerrainGen.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace engine;

namespace {

// Draws whole scenes into an offscreen window, reads the frame back as four-byte pixels and judges
// it by brightness and colour statistics, not by comparison with stored images. The fixture opens
// the window before each test and skips the test when that fails. A test builds a scene, steps
// some frames, then draws; to prove that the fighter is visible, two of the tests draw again with
// it hidden and compare the pixels around its projected position. The thresholds are on the 0 to
// 255 scale.
struct Picture {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    // Rows are packed without padding, so in a 640 wide picture pixel (10, 2) starts at byte (2 *
    // 640 + 10) * 4 = 5160. Nothing is checked here: callers must keep x and y inside the picture.
    const uint8_t* at(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; } // y from the top
    /// Mean colour of a rectangle (top-left origin).
    std::array<double, 3> Mean(int x0, int y0, int x1, int y1) const {
        std::array<double, 3> s{0, 0, 0};
        int n = 0;
        // The rectangle is half open and clamped to the picture, so x1 = w or y1 = h is allowed
        // and neighbouring strips share no row.
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x, ++n)
                for (int k = 0; k < 3; ++k) s[k] += at(x, y)[k];
        // An empty rectangle leaves n at 0; dividing by 1 instead then gives black.
        for (auto& v : s) v /= std::max(1, n);
        return s;
    }
    // One pass gathers the sum and the sum of squares, and the variance is the mean square minus
    // the squared mean. Half the pixels at 0 and half at 100 give 5000 - 2500 = 2500, so a
    // deviation of 50; a uniform picture gives 0.
    double LumaStdDev() const {
        double sum = 0, sq = 0;
        const size_t n = static_cast<size_t>(w) * h;
        for (size_t i = 0; i < n; ++i) {
            double l = 0.3 * px[i * 4] + 0.59 * px[i * 4 + 1] + 0.11 * px[i * 4 + 2];
            sum += l;
            sq += l * l;
        }
        double mean = sum / n;
        // Rounding can push the variance of a uniform picture slightly below zero, which would
        // make the square root NaN.
        return std::sqrt(std::max(0.0, sq / n - mean * mean));
    }
    /// Mean absolute difference to another picture over a square around (cx, cy) (top-left origin).
    double DiffAround(const Picture& o, int cx, int cy, int r) const {
        double d = 0;
        int n = 0;
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x) {
                // Only this picture's size is tested, so the other one must be at least as large.
                // A square wholly outside gives 0, which reads as no difference.
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                for (int k = 0; k < 3; ++k) d += std::abs(static_cast<int>(at(x, y)[k]) - static_cast<int>(o.at(x, y)[k]));
                ++n;
            }
        return d / std::max(1, n * 3);
    }
};

// The weights match those in LumaStdDev, so both work on the same brightness scale.
double Luma(const std::array<double, 3>& c) { return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]; }

std::string OutputDir() {
    std::filesystem::path p = AIRFIGHT_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(p);
    return p.string();
}

class RenderScene : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        std::string error;
        window = testing_support::OpenOffscreenWindow(640, 360, &error);
        // A skip in SetUp keeps the test body from running, but TearDown still runs, so it must
        // cope with a null window.
        if (!window) GTEST_SKIP() << "offscreen GL is not available here (" << error << "); render tests skipped";
    }
    void TearDown() override {
        World::Clear();
        window.reset();
        // This flag is static and would otherwise carry over into later tests in the same process.
        Texture2D::decodeImages = false;
        SceneFixture::TearDown();
    }
    // Steps no frames itself, so two calls in a row show the same moment of the scene. The checks
    // are EXPECT because the fatal ASSERT forms can't be used in a function that returns a value.
    Picture Draw(const std::string& saveAs = "") {
        window->Render();
        Picture p;
        EXPECT_TRUE(window->ReadFrame(p.px, p.w, p.h));
        if (!saveAs.empty()) {
            EXPECT_TRUE(platform::gl::WritePng(OutputDir() + "/" + saveAs, p.w, p.h, p.px));
        }
        return p;
    }
    std::unique_ptr<platform::SdlPlatform> window;
};

struct WeatherCase {
    flow::WeatherCondition weather;
    const char* file;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of WeatherCase;
// failures then print the weather's name instead of raw bytes.
void PrintTo(const WeatherCase& c, std::ostream* os) { *os << flow::WeatherName(c.weather); }

class RenderWeather : public RenderScene, public ::testing::WithParamInterface<WeatherCase> {};

} // namespace

TEST_P(RenderWeather, LevelShowsSkyAboveGroundAndTheFighter) {
    const WeatherCase wc = GetParam();
    flow::LevelOptions o;
    o.weather = wc.weather;
    o.preview = false;
    flow::LevelScene level = flow::BuildLevel(2, o);
    // The camera over the middle of the map, looking level to the north: sky above, ground below.
    const float ground = content::TerrainHeightAt(2, 0, 0);
    Vector3 eye(0, ground + 160.0f, -500.0f);
    level.camera->transform()->SetPosition(eye);
    level.camera->transform()->SetRotation(Quaternion::Euler(8, 0, 0));
    content::FighterRig fighter = content::BuildFighter(3);
    // Placed on the camera's forward axis, the fighter projects to the middle of the picture
    // whatever the camera's pitch.
    Vector3 at = eye + level.camera->transform()->forward() * 22.0f;
    fighter.root->transform()->SetPosition(at);
    fighter.root->transform()->SetRotation(Quaternion::Euler(0, 60, -20));
    StepFrames(3);

    Picture with = Draw(wc.file);
    // No frame is stepped between the two draws, so the fighter's visibility is the only thing the
    // test changes.
    fighter.root->SetActive(false);
    Picture without = Draw();

    EXPECT_GT(with.LumaStdDev(), 6.0) << "the picture is nearly uniform";
    auto sky = with.Mean(0, 0, with.w, with.h / 8);
    auto ground8 = with.Mean(0, with.h * 7 / 8, with.w, with.h);
    // Adding the blue difference to the brightness difference lets either one pass: 5 in luma and
    // 10 in blue make 15, above the limit of 12.
    EXPECT_GT(std::abs(Luma(sky) - Luma(ground8)) + std::abs(sky[2] - ground8[2]), 12.0) << "sky and ground look the same";
    if (wc.weather == flow::WeatherCondition::Sunny) {
        EXPECT_GT(sky[2], sky[0] + 20) << "a clear sky is blue";
        EXPECT_GT(Luma(sky), 120);
    }
    if (wc.weather == flow::WeatherCondition::Rain) {
        EXPECT_LT(std::abs(sky[2] - sky[0]), 40) << "rain clouds are grey";
    }
    if (wc.weather == flow::WeatherCondition::Night) {
        EXPECT_LT(Luma(sky), 45) << "the night sky is dark";
    }

    Vector3 s = level.camera->WorldToScreenPoint(at);
    // Screen y counts from the bottom and picture rows from the top: at height 360, y = 180
    // becomes row 179.
    int cx = static_cast<int>(s.x), cy = with.h - 1 - static_cast<int>(s.y);
    EXPECT_GT(with.DiffAround(without, cx, cy, 6), 10.0) << "no fighter at its projected centre";
    // The control sample, columns and rows 10 to 30: if it changed too, the difference at the
    // centre would not be proof of a fighter.
    EXPECT_LT(with.DiffAround(without, 20, 20, 10), 1.0) << "the fighter changed the far corner";
    EXPECT_GT(RenderStats::drawCalls, 3);
    EXPECT_LT(RenderStats::drawCalls, 200);
    EXPECT_LT(RenderStats::triangles, 100000);
}

// GoogleTest needs the generated names to be unique and free of spaces and punctuation, so
// WeatherName has to return such names for these cases.
INSTANTIATE_TEST_SUITE_P(Weathers, RenderWeather,
                         ::testing::Values(WeatherCase{flow::WeatherCondition::Sunny, "level2-sunny.png"},
                                           WeatherCase{flow::WeatherCondition::Rain, "level2-rain.png"},
                                           WeatherCase{flow::WeatherCondition::Night, "level2-night.png"}),
                         [](const auto& info) { return std::string(flow::WeatherName(info.param.weather)); });

TEST_F(RenderScene, HangarShowsTheFighterInTheRoom) {
    flow::HangarScene h = flow::BuildHangarRoom(4);
    StepFrames(3);
    Picture with = Draw("hangar.png");
    Vector3 centre = h.fighter.root->transform()->position();
    h.fighter.root->SetActive(false);
    Picture without = Draw();
    EXPECT_GT(with.LumaStdDev(), 8.0);
    Vector3 s = h.camera->WorldToScreenPoint(centre);
    // A point behind the camera has no meaningful pixel position, so the test stops here before
    // using one.
    ASSERT_GT(s.z, 0.0f);
    int cx = static_cast<int>(s.x), cy = with.h - 1 - static_cast<int>(s.y);
    EXPECT_GT(with.DiffAround(without, cx, cy, 6), 10.0) << "no fighter at its projected centre";
    // The floor fills the bottom of the picture, the roof or walls the top: they differ.
    auto top = with.Mean(0, 0, with.w, with.h / 10), bottom = with.Mean(0, with.h * 9 / 10, with.w, with.h);
    EXPECT_GT(std::abs(Luma(top) - Luma(bottom)), 5.0);
}

TEST_F(RenderScene, EveryFighterDrawsAtItsPlace) {
    GameObject* cam = GameObject::Create("Camera");
    auto* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    // On the 0 to 255 scale this grey is 0.1 * 255 = 25.5, the number the loop below compares
    // with.
    c->backgroundColor = Color(0.1f, 0.1f, 0.1f, 1);
    cam->transform()->SetPosition(Vector3(0, 4, -16));
    cam->transform()->LookAt(Vector3::zero);
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>();
    sun->transform()->SetRotation(Quaternion::Euler(50, -30, 0));
    for (int uid = 0; uid < content::FighterModelCount(); ++uid) {
        content::FighterRig rig = content::BuildFighter(uid);
        rig.root->transform()->SetRotation(Quaternion::Euler(0, 140, 0));
        StepFrames(1);
        Picture p = Draw("fighter-" + std::to_string(uid) + ".png");
        auto middle = p.Mean(p.w / 2 - 8, p.h / 2 - 8, p.w / 2 + 8, p.h / 2 + 8);
        // The 16 by 16 pixel centre must leave the background's brightness in either direction,
        // above 40.5 or below 10.5, so a dark fighter counts as well as a bright one.
        EXPECT_GT(std::abs(Luma(middle) - 25.5), 15.0) << "fighter " << uid << " is not where it stands";
        Object::Destroy(rig.root);
        // A frame passes after Destroy and before the next fighter is built, so that one model's
        // picture doesn't include the one before it.
        StepFrames(1);
    }
}
