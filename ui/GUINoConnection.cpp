/*
 * Runs the badge on unscaled time, so it keeps animating and expiring while game time is paused. A
 * hold suspends expiry until Hide clears it.
 */
#include "ui/GUINoConnection.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

#include <cmath>

void GUINoConnection::Show() {
    const double now = engine::Time::unscaledTime;
    // A repeat call while visible only extends the deadline; the bar cycle keeps its start.
    if (!gameObject()->activeSelf()) {
        m_since = now;
        gameObject()->SetActive(true);
    }
    m_until = now + MaxEnabledTime;
    ShowBars(now);
}

void GUINoConnection::Hide() {
    m_held = false;
    gameObject()->SetActive(false);
}

void GUINoConnection::Hold(bool on) {
    if (on) {
        Show();
        m_held = true;
    } else {
        Hide();
    }
}

void GUINoConnection::Update() {
    const double now = engine::Time::unscaledTime;
    if (!m_held && now > m_until) {
        Hide();
        return;
    }
    ShowBars(now);
}

void GUINoConnection::ShowBars(double now) {
    const int n = static_cast<int>(Bars.size());
    const int steps = Interval > 0 ? static_cast<int>(std::floor((now - m_since) / Interval)) : 0;
    // The extra step shows no bars: with 3 bars and Interval 1, 3.5 s gives 3 and 4 s gives 0.
    m_visible = steps % (n + 1);
    for (int i = 0; i < n; ++i)
        if (Bars[static_cast<size_t>(i)]) Bars[static_cast<size_t>(i)]->SetActive(i < m_visible);
}
