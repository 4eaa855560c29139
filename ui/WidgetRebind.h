#pragma once
// The key and pad bindings of the settings: one line per control with the keys
// that drive it. Change waits for the next key or pad button and makes it that
// control's key (or pad button, by its kind); Escape gives up the wait. Every
// change holds from the next frame, so in the next mission, and is written to
// the player's "input.txt".
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Fwd.h"

#include <array>
#include <string>

class WidgetRebind : public engine::Component {
public:
    struct Line {
        const char* control; ///< "Button.Fire", "Vertical.Positive"
        const char* caption; ///< its dictionary key
    };
    static constexpr std::array<Line, 13> kLines{{
        {"Vertical.Negative", "%bind_pitch_up%"},
        {"Vertical.Positive", "%bind_pitch_down%"},
        {"Horizontal.Negative", "%bind_roll_left%"},
        {"Horizontal.Positive", "%bind_roll_right%"},
        {"Button.Fire", "%bind_fire%"},
        {"Button.Missile", "%bind_missile%"},
        {"Button.Bomb", "%bind_bomb%"},
        {"Button.Support", "%bind_support%"},
        {"Button.Throttle", "%bind_throttle%"},
        {"Button.Brake", "%bind_brake%"},
        {"Button.Evade", "%bind_evade%"},
        {"Button.Camera", "%bind_camera%"},
        {"Button.Pause", "%bind_pause%"},
    }};

    std::array<engine::Handle<engine::ui::Label>, kLines.size()> lblKeys;
    /// Shown while a press is awaited.
    engine::Handle<engine::ui::Widget> objWaiting;

    /// The line awaiting a press, -1 none.
    int Waiting = -1;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Starts waiting for the press that becomes line `line`'s binding.
    void Change(int line);
    /// Gives up the wait.
    void Cancel();
    /// A wait ended this frame by Escape (Back in the same frame must not leave the page too).
    bool CancelledThisFrame() const;
    /// Makes `name` line `line`'s key or pad button, saves and refreshes.
    bool Bind(int line, const std::string& name);
    /// Back to the built-in bindings (data/input.txt), saved as the player's.
    void ResetToDefaults();
    void Refresh();

private:
    int m_waitFrom = 0;
    int m_cancelledFrame = -1;
};
