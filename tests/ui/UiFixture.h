#pragma once
// A fresh engine and interface for each test: 1280 x 720 screen, no pointers
// or focus, the toolkit's frame hook installed. Fonts and sprites are loaded
// once per test process, by the tests that draw.
#include "engine/Screen.h"
#include "engine/Input.h"
#include "engine/Script.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Settings.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSystem.h"
#include "tests/common/SceneFixture.h"

namespace testing_support {

class UiFixture : public SceneFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A root named "Root" with the reference 1280 x 720, matched on height.
    engine::ui::UiRoot* MakeRoot(const std::string& name = "Root");
    template <typename T> T* Add(engine::GameObject* parent, const std::string& name) {
        return engine::GameObject::Create(name, parent)->AddComponent<T>();
    }
    /// Sets the screen size and lays out.
    void Layout(int width, int height);
    /// One frame of 1/60 s with the given touch (phase) at a point, then the touch is kept.
    void Touch(engine::Vector2 at, engine::TouchPhase phase, int finger = 1);

    /// The game's fonts (data/fonts/fonts.json); false when the default face is missing.
    static bool LoadFonts();
    /// Fonts, sprites and the gallery's text fixer, as a run of the game has them.
    static void LoadAssets();
};

} // namespace testing_support
