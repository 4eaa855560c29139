#pragma once
// Which keys and pad buttons drive the named axes and buttons of engine::Input.
// Bindings live in a settings file of "Name=Key,Key" lines: the game's built-in
// defaults (data/input.txt), then the player's own changes in the persistent
// folder ("input.txt"), which Save writes.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AxisBinding {
    std::string axis;
    std::vector<std::string> negative; ///< keys that push the axis to -1
    std::vector<std::string> positive; ///< keys that push it to +1
};

class InputBindings {
public:
    /// The bindings the game ships with (arrows and WASD, Escape pauses, Space fires).
    static InputBindings Defaults();
    /// The bindings in play: the window backend reads them every frame and the rebinding
    /// screen changes them, so a change holds from the next frame on.
    static InputBindings& Current();
    /// Pad buttons are named "Pad A", "Pad Start", ...; every other name is a key.
    static bool IsPadName(std::string_view name);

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
    /// (one line each, naming the line and what it held) and skipped; the rest still apply.
    bool LoadText(std::string_view text, std::string* error = nullptr);
    std::string ToText() const;
    /// Loads data/input.txt, then the player's "input.txt" when present (logging each line it
    /// ignores), and hands the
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

    /// The keys of one control: "Button.Fire", or an axis side as "Vertical.Positive".
    std::vector<std::string>* Keys(std::string_view control);
    /// Makes `name` the one key (or the one pad button, by its kind) of `control`, keeping the
    /// bindings of the other kind, and takes it off every other control so one press does one thing.
    bool Rebind(std::string_view control, std::string_view name);

    /// Sets engine::Input's bound axes and buttons from which keys and pad buttons `held` says are down.
    void Apply(const std::function<bool(const std::string&)>& held) const;
};

} // namespace engine
