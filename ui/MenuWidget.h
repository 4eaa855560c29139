#pragma once
// The base of every screen. A screen is shown and hidden through a queue of
// requests that play out one after the other on unscaled time, so menus keep
// animating while the game is paused. `ShowPercent` says how far the screen is
// shown; each screen applies it to its containers (alpha, slide-in offsets)
// every frame, after the base step.
//
// Data for a screen arrives as one string of fields joined by "#"; it is
// applied once per showing, when the show request reaches the head of the
// queue. A screen shown again while already shown keeps its old data.
#include "engine/Component.h"
#include "engine/math/AnimationCurve.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

class MenuWidget : public engine::Component {
public:
    /// One show or hide request.
    struct SHOW {
        bool Show = true;
        /// The unscaled time at which the transition starts.
        double Delay = 0;
        std::string Data;
    };

    /// How far the screen is shown, 0..1.
    float ShowPercent = 1;
    engine::AnimationCurve ShowCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve HideCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    /// Curve time per second: 3 makes a 0..1 curve play in a third of a second.
    float AnimationTimeMultiplyer = 3;
    bool LastStateIsShow = true;
    float SecondTimer = 0;
    /// True for one frame once a second (after data was set): countdowns refresh on it.
    bool UpdateOnSecond = false;
    /// The serialized data of the current showing, split at "#".
    std::vector<std::string> widgetData;
    std::deque<SHOW> ShowQueue;
    /// The data of the current showing has been applied.
    bool PrevStat = true;
    bool DataWasSet = false;
    /// True while the show animation runs.
    bool IsShowing = false;

    /// Queues a show `delay` seconds from now with its data and activates the
    /// object; nothing when a show is already at the head of the queue.
    virtual void Show(float delay, const std::string& serializedData);
    /// Queues a hide; nothing when a hide is already at the head of the queue.
    virtual void Hide();
    /// Splits the data into widgetData; screens call this first and parse widgetData.
    virtual void SetData(const std::string& serializedData);
    /// Refreshes what the screen shows from the game state.
    virtual void UpdateGUIInfo() {}
    /// The show animation has finished.
    virtual void SettledDown() {}

    /// The base per-frame step; a screen's own Update calls it first.
    void Update() override;

    /// The fields of a serialized data string ("1#3" -> "1", "3").
    static std::vector<std::string> SplitData(std::string_view serializedData);
    /// widgetData[index], or "" past its end.
    const std::string& DataField(size_t index) const;

private:
    void ProcessHead();
};

/// An effect that plays once each time it is switched on, then switches itself
/// off: its widget flares up and fades while it grows, over Duration seconds of
/// real time (the top bar's gold, money, XP and energy effects).
class MenuEffect : public engine::Component {
public:
    float Duration = 1.0f;
    /// How much larger it is at the end.
    float Grow = 0.4f;

    void OnEnable() override;
    void Update() override;

private:
    double m_start = 0;
};
