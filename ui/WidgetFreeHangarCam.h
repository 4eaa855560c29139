#pragma once
// The free hangar camera (section FreeHangarCam): the menus step aside, a drag
// (or the arrow keys and the pad's stick) turns the camera round the fighter,
// and a tap, Back or the home button returns home.
#include "engine/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

class WidgetFreeHangarCam : public MenuWidget {
public:
    engine::Handle<engine::ui::Widget> contLeft, contBottom;
    /// How far the containers slide in from their edges.
    float SlideLeft = 260, SlideBottom = 160;
    /// Camera turn per second at full key or stick: radians of orbit, units of height.
    float KeyTurnSpeed = 1.2f, KeyRiseSpeed = 8.0f;

    void Update() override;
    void btnHome_Clicked();

private:
    engine::Vector2 m_leftHome{}, m_bottomHome{};
    bool m_homesKnown = false;
};
