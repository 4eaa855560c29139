/*
 * Slides two containers in from the left and bottom edges as ShowPercent grows, and turns keys or
 * stick into camera movement. The movement goes out through the MoveHangarCamera link.
 */
#include "ui/WidgetFreeHangarCam.h"

#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/ui/Widget.h"
#include "ui/GUIManager.h"

#include <algorithm>

void WidgetFreeHangarCam::Update() {
    MenuWidget::Update();
    engine::ui::Widget* left = contLeft.Get();
    engine::ui::Widget* bottom = contBottom.Get();
    // The resting places are read once, before the first offset is applied; reading them later
    // would take a shifted position as home.
    if (!m_homesKnown) {
        if (left) m_leftHome = left->anchoredPosition;
        if (bottom) m_bottomHome = bottom->anchoredPosition;
        m_homesKnown = true;
    }
    // At ShowPercent 0.25 this is 0.75, so the left container sits 195 units out and the bottom
    // one 120.
    const float hidden = 1.0f - ShowPercent;
    if (left) {
        left->anchoredPosition = m_leftHome + engine::Vector2(-SlideLeft * hidden, 0);
        left->alpha = ShowPercent;
    }
    if (bottom) {
        bottom->anchoredPosition = m_bottomHome + engine::Vector2(0, -SlideBottom * hidden);
        bottom->alpha = ShowPercent;
    }
    // Input counts only while this is the current section, not while the widget fades out.
    if (GUIManager::CurrentSection != SECTION::FreeHangarCam || !MenuLinks::MoveHangarCamera) return;
    // Keys and the pad turn the camera as a drag does, for players without a mouse.
    const float x = std::clamp(engine::Input::GetAxis("Horizontal") + engine::Input::GetAxis("JHorizontal"), -1.0f, 1.0f);
    const float y = std::clamp(engine::Input::GetAxis("Vertical") + engine::Input::GetAxis("JVertical"), -1.0f, 1.0f);
    // Unscaled time keeps the speed the same whatever timeScale is.
    const float dt = engine::Time::unscaledDeltaTime;
    if (x != 0.0f || y != 0.0f) MenuLinks::MoveHangarCamera(x * KeyTurnSpeed * dt, y * KeyRiseSpeed * dt);
}

void WidgetFreeHangarCam::btnHome_Clicked() { GUIManager::GoToSection(SECTION::Home, ""); }
