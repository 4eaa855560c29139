// The load screen sets the graphics quality from the stored graphics switch,
// whose condition (1 low, 2 medium, 3 high) is one above the quality level.
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Screen.h"
#include "flow/Loading.h"
#include "tests/common/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

// Runs the Loading component for one frame per stored graphics setting and reads back the quality
// level and render height cap it leaves in engine::Screen. Preferences and screen values are
// global, so they are reset around the test, and the persistent data path points into a temporary
// directory.
class LoadingQualityTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Files::SetPersistentDataPath(dir.path());
        engine::Prefs::Reset();
    }
    void TearDown() override {
        engine::Prefs::Reset();
        engine::Screen::qualityLevel = 2;
        engine::Screen::renderHeightCap = 0;
        SceneFixture::TearDown();
    }
    testing_support::TempDir dir;
};

TEST_F(LoadingQualityTest, TheStoredSwitchConditionGivesTheQualityOneBelowIt) {
    const struct {
        const char* name;
        bool stored;
        int cond;
        int quality, heightCap;
    } cases[] = {
        {"first start: high", false, 0, 2, 720},
        {"low", true, 1, 0, 480},
        {"medium", true, 2, 1, 720},
        {"high", true, 3, 2, 720},
    };
    for (const auto& c : cases) {
        engine::Prefs::Reset();
        if (c.stored) engine::Prefs::SetInt("Graphics", c.cond);
        // No case expects -1, so a match shows that the component wrote the level itself and not
        // that an earlier case left it behind.
        engine::Screen::qualityLevel = -1;
        auto* loading = engine::GameObject::Create("Loading")->AddComponent<Loading>();
        loading->LoadDelay = 1000;
        StepFrames(1);
        EXPECT_EQ(engine::Screen::qualityLevel, c.quality) << c.name;
        EXPECT_EQ(engine::Screen::renderHeightCap, c.heightCap) << c.name;
        if (!c.stored) {
            // The fallback of -1 makes this check fail if nothing was stored.
            EXPECT_EQ(engine::Prefs::GetInt("Graphics", -1), 3) << "a first start stores high";
        }
        engine::Object::Destroy(loading->gameObject());
        StepFrames(1);
    }
}

} // namespace
