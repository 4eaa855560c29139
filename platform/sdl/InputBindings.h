#pragma once
// Which keys and pad buttons drive the named axes and buttons of engine::Input.
// Bindings live in a settings file of "Name=Key,Key" lines: the game's built-in
// defaults (data/input.txt), then the player's own changes in the persistent
// folder ("input.txt"), which Save writes.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct AxisBinding {
    std::string axis;
    std::vector<std::string> negative; ///< keys that push the axis to -1
    std::vector<std::string> positive; ///< keys that push it to +1
};

class InputBindings {
public:
    /// The bindings the game ships with (arrows and WASD, Escape pauses, Space fires).
    static InputBindings Defaults();

    std::vector<AxisBinding> axes;
    /// Button name -> keys ("Space") and pad buttons ("Pad A", "Pad Start").
    std::map<std::string, std::vector<std::string>, std::less<>> buttons;
    /// Pushing forward raises the nose instead of lowering it, for every steering method
    /// (the game applies it; False leaves the settings' choice).
    bool invertPitch = false;
    /// The steering method this file picks ("Keyboard", "Mouse", "GamePad", ...); empty leaves the settings' choice.
    std::string inputMethod;
    /// The steering's sensitivity and dead zone for every method; below 0 leaves the settings' values.
    float sensitivity = -1;
    float deadZone = -1;

    /// Reads "Horizontal.Negative=Left,A", "Button.Pause=Escape", "InvertPitch=True" lines over
    /// the current bindings ('#' starts a comment). Unknown or malformed lines are reported in `error`
    /// and skipped; the rest still apply.
    bool LoadText(std::string_view text, std::string* error = nullptr);
    std::string ToText() const;
    /// Loads data/input.txt, then the player's "input.txt" when present, and hands the
    /// steering choices (method, sensitivity, dead zone, inverted pitch) to the game as its settings.
    void LoadGameBindings();
    /// Hands the steering choices to the game ("InputControls.InputMethod", ...).
    void PublishSteering() const;
    /// Writes the bindings to the player's "input.txt".
    bool Save() const;

    AxisBinding* FindAxis(std::string_view name);
    /// Replaces the keys of one side of an axis (+1 or -1).
    void BindAxis(std::string_view axis, int side, std::vector<std::string> keys);
    void BindButton(std::string_view button, std::vector<std::string> keys);
};

} // namespace platform
