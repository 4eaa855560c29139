#pragma once
// The tutorial's message box: it stops the game, types the assistant's message
// and waits for a tap, while a "tap to continue" label pulses.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Fwd.h"
#include "ui/MenuWidget.h"

#include <string>

class GUITypeWrite;

enum class ASSISTANT { Girl = 0 };

class IncomingMessage : public engine::Component {
public:
    static inline IncomingMessage* Me = nullptr;

    /// The box itself (shown and hidden).
    engine::Handle<engine::GameObject> objBox;
    engine::Handle<GUITypeWrite> txtMessage;
    engine::Handle<engine::ui::Label> lblTap;
    /// The tap label's alpha: curvTap(time x adjTap.x) x adjTap.y.
    engine::AnimationCurve curvTap{{0.0f, 0.2f}, {0.5f, 1.0f}, {1.0f, 0.2f}};
    engine::Vector2 adjTap{1.0f, 1.0f};
    /// A run without a person at the screen taps each message away (the autopilot's answer),
    /// after `AutoAnswerDelay` seconds of real time and once no popup covers the box.
    static inline bool AutoAnswer = false;
    static inline float AutoAnswerDelay = 1.5f;

    void Awake() override { Me = this; }
    void OnDestroy() override {
        if (Me == this) Me = nullptr;
    }
    void Update() override;

    /// Called when the fighting HUD starts: clears the text and hides the box.
    void Init();
    void ShowMessage(ASSISTANT assistant, const std::string& message);
    /// Bound to the box's tap: the game runs again and the box hides.
    void HideMessage();
    bool IsShown() const;

private:
    double m_shownAt = -1;
};
