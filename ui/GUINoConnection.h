#pragma once
// The no-connection badge: an antenna whose bars fill up one per Interval and
// start again. Each Show keeps it up for MaxEnabledTime from that call.
#include "engine/Component.h"
#include "engine/Object.h"

#include <vector>

class GUINoConnection : public engine::Component {
public:
    float MaxEnabledTime = 5.0f;
    float Interval = 1.0f;
    std::vector<engine::Handle<engine::GameObject>> Bars;

    /// Shows the badge (or keeps it up) for MaxEnabledTime from now.
    void Show();
    /// Hides it at once (and ends a hold).
    void Hide();
    /// Keeps it up for as long as the hold lasts, whatever MaxEnabledTime says.
    void Hold(bool on);
    void Update() override;

    /// How many bars show now.
    int VisibleBars() const { return m_visible; }

private:
    void ShowBars(double now);
    double m_since = 0;
    double m_until = 0;
    int m_visible = 0;
    bool m_held = false;
};
