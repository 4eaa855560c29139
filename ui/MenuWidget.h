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
#include "engine/math/Color.h"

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

    /// Shown, or on the way to it: active with no hide waiting in the queue.
    bool IsOpen() const;
    /// A hide request waits in the queue (the screen is closing or will close).
    bool HidePending() const;

    /// The fields of a serialized data string ("1#3" -> "1", "3").
    static std::vector<std::string> SplitData(std::string_view serializedData);
    /// widgetData[index], or "" past its end.
    const std::string& DataField(size_t index) const;

private:
    void ProcessHead();
};

// ---- screen parts ------------------------------------------------------------------
// What a screen draws, held as components on the screen's objects: a text, a
// picture, a bar and a container with alpha. The screens and their tests work
// through these; the widget toolkit's label, sprite, bar and panel take their
// place with the same fields.

enum class MenuTextAlign { Left, Center, Right };

/// A text on screen.
class MenuLabel : public engine::Component {
public:
    std::string text;
    engine::Color color = engine::Color::white;
    float alpha = 1;
    MenuTextAlign alignment = MenuTextAlign::Left;
};

/// A picture from the atlases, by name.
class MenuSprite : public engine::Component {
public:
    std::string spriteName;
    engine::Color color = engine::Color::white;
    float alpha = 1;
};

/// A progress bar (values above 1 show full).
class MenuBar : public engine::Component {
public:
    float value = 0;
};

/// A container whose alpha fades everything under it.
class MenuPanel : public engine::Component {
public:
    float alpha = 1;
};

/// The bar beside a scroll view: `size` is the share in view (1: everything
/// fits), `value` the position (0 the start, 1 the end).
class MenuScrollBar : public engine::Component {
public:
    float value = 0;
    float size = 1;
};

/// A text field the player types into.
class MenuInputField : public engine::Component {
public:
    std::string value;
};
