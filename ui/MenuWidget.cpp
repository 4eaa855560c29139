/*
 * Plays queued show and hide requests one at a time and turns elapsed unscaled time into
 * ShowPercent. Show and Hide append to ShowQueue; Update passes control to ProcessHead, which
 * applies the data, animates and pops the head when its transition ends. MenuEffect stands apart:
 * a one-shot flare timed from its own start.
 */
#include "ui/MenuWidget.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Widget.h"

#include <cmath>
#include <numbers>

void MenuWidget::Show(float delay, const std::string& serializedData) {
    // Only the head is compared, so with a hide at the head the show is appended and plays after
    // it.
    if (!ShowQueue.empty() && ShowQueue.front().Show) return;
    ShowQueue.push_back(SHOW{true, engine::Time::unscaledTime + delay, serializedData});
    if (gameObject()) gameObject()->SetActive(true);
}

void MenuWidget::Hide() {
    if (!ShowQueue.empty() && !ShowQueue.front().Show) return;
    ShowQueue.push_back(SHOW{false, engine::Time::unscaledTime, {}});
}

void MenuWidget::SetData(const std::string& serializedData) {
    widgetData = SplitData(serializedData);
    DataWasSet = true;
}

std::vector<std::string> MenuWidget::SplitData(std::string_view serializedData) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        // Empty fields are kept: "1##3" gives "1", "" and "3", and an empty string gives one empty
        // field.
        const size_t at = serializedData.find('#', start);
        if (at == std::string_view::npos) {
            fields.emplace_back(serializedData.substr(start));
            return fields;
        }
        fields.emplace_back(serializedData.substr(start, at - start));
        start = at + 1;
    }
}

const std::string& MenuWidget::DataField(size_t index) const {
    static const std::string kEmpty;
    return index < widgetData.size() ? widgetData[index] : kEmpty;
}

void MenuWidget::Update() {
    if (!ShowQueue.empty()) ProcessHead();

    // Screens that sit hidden switch themselves off until the next Show.
    if (ShowQueue.empty() && !LastStateIsShow && gameObject()) gameObject()->SetActive(false);

    UpdateOnSecond = false;
    SecondTimer += engine::Time::unscaledDeltaTime;
    if (SecondTimer >= 1.0f) {
        UpdateOnSecond = DataWasSet;
        // Reset to zero rather than reduced by one, so ticks are at least a second apart.
        SecondTimer = 0;
    }
}

void MenuWidget::ProcessHead() {
    const double now = engine::Time::unscaledTime;
    SHOW& head = ShowQueue.front();
    if (head.Show) {
        // Runs on the first frame at the head, even while the delay is still counting. A hide
        // clears PrevStat so that the next show applies its data.
        if (!PrevStat) {
            // Copy first: SetData may queue requests of its own (the toast hides itself).
            const std::string data = head.Data;
            SetData(data);
            UpdateGUIInfo();
            PrevStat = true;
        }
        if (LastStateIsShow) {
            ShowQueue.pop_front();
            return;
        }
        SHOW& current = ShowQueue.front();
        // At the default speed, 0.1 s after the start gives curve time 0.3; during the delay the
        // value is negative.
        ShowPercent = ShowCurve.Evaluate(static_cast<float>((now - current.Delay) * AnimationTimeMultiplyer));
        IsShowing = true;
        if (ShowPercent > 0.99f) {
            ShowQueue.pop_front();
            ShowPercent = 1;
            LastStateIsShow = true;
            IsShowing = false;
            SettledDown();
        }
    } else {
        PrevStat = false;
        if (!LastStateIsShow) {
            ShowQueue.pop_front();
            return;
        }
        ShowPercent = 1 - HideCurve.Evaluate(static_cast<float>((now - head.Delay) * AnimationTimeMultiplyer));
        if (ShowPercent < 0.01f) {
            ShowQueue.pop_front();
            ShowPercent = 0;
            LastStateIsShow = false;
        }
    }
}

void MenuEffect::OnEnable() {
    m_start = engine::Time::unscaledTime;
    // Applies the first step at once, so the widget doesn't appear with the scale and alpha of its
    // last run.
    Update();
}

void MenuEffect::Update() {
    const float t = Duration > 0 ? static_cast<float>((engine::Time::unscaledTime - m_start) / Duration) : 1.0f;
    if (t >= 1.0f) {
        gameObject()->SetActive(false);
        return;
    }
    // Half a sine wave: alpha is 0 at the start and 1 at t = 0.5, where the default Grow gives
    // scale 1.2.
    if (auto* w = GetComponent<engine::ui::Widget>()) w->alpha = std::sin(t * std::numbers::pi_v<float>);
    const float scale = 1.0f + Grow * t;
    transform()->SetLocalScale(engine::Vector3(scale, scale, 1));
}
