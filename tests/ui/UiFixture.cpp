/*
 * Puts the process-wide UI system, UI settings and screen size into a known state around each
 * test, and drives layout and touches through those same statics. Setup starts with the scene
 * fixture and teardown ends with it, so the UI is reset while the scene is still there.
 */
#include "tests/ui/UiFixture.h"

#include "engine/World.h"
#include "engine/ui/text/Font.h"
#include "app/game/Interface.h"

namespace testing_support {

void UiFixture::SetUp() {
    SceneFixture::SetUp();
    engine::ui::UiSystem::Install();
    engine::ui::UiSystem::Reset();
    engine::ui::Settings::textScale = 1.0f;
    engine::ui::Settings::rightToLeft = false;
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
}

void UiFixture::TearDown() {
    engine::ui::UiSystem::Reset();
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    SceneFixture::TearDown();
}

engine::ui::UiRoot* UiFixture::MakeRoot(const std::string& name) {
    return engine::GameObject::Create(name)->AddComponent<engine::ui::UiRoot>();
}

void UiFixture::Layout(int width, int height) {
    engine::Screen::width = width;
    engine::Screen::height = height;
    engine::ui::UiSystem::LayoutAll(width, height);
}

void UiFixture::Touch(engine::Vector2 at, engine::TouchPhase phase, int finger) {
    engine::Input::BeginFrame();
    engine::Input::SetTouch(finger, at, phase);
    // The real-time clock is moved by hand, by the same 1/60 s the frame is given.
    engine::Time::realtimeSinceStartup += 1.0 / 60.0;
    engine::Loop::Frame(1.0 / 60.0);
}

// The face is looked up only if the install succeeded.
bool UiFixture::LoadFonts() { return app::InstallInterfaceFonts() && engine::ui::Fonts::Find("Default"); }

void UiFixture::LoadAssets() { app::InstallInterfaceAssets(); }

} // namespace testing_support
