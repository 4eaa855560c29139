#pragma once
// The player's settings beyond the game's own switches: how to steer, the
// window, text size, volumes and marker colours. Each is stored with the other
// settings (engine::Prefs) the moment it changes and applied at once; the
// stored values are applied again at every start.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class GameSettings {
public:
    static constexpr const char* kInputMethod = "InputMethod";
    static constexpr const char* kInvertPitch = "InvertPitch";
    static constexpr const char* kSensitivity = "InputSensitivity";
    static constexpr const char* kDeadZone = "InputDeadZone";
    static constexpr const char* kGraphics = "Graphics";
    static constexpr const char* kFullScreen = "FullScreen";
    static constexpr const char* kWindowSize = "WindowSize";
    static constexpr const char* kFrameCap = "FrameCap";
    static constexpr const char* kTextSize = "TextSize";
    static constexpr const char* kMusicVolume = "MusicVolume";
    static constexpr const char* kSoundVolume = "SoundVolume";
    static constexpr const char* kRadioVolume = "RadioVolume";
    static constexpr const char* kStrongMarkers = "StrongMarkers";

    struct WindowSize {
        int width, height;
    };
    /// The window sizes offered, 16:9 first, then 4:3.
    static constexpr std::array<WindowSize, 5> kWindowSizes{{{1280, 720}, {1600, 900}, {1920, 1080}, {1024, 768}, {1440, 1080}}};
    /// Frame caps offered; 0 follows the display.
    static constexpr std::array<int, 5> kFrameCaps{0, 30, 60, 120, 144};
    /// Text sizes offered, as factors of the built size.
    static constexpr std::array<float, 4> kTextSizes{0.9f, 1.0f, 1.15f, 1.3f};

    /// The markers use the stronger-contrast palette and shapes (read by the unit markers every frame).
    static inline bool StrongMarkers = false;

    /// Music and radio volumes reach their managers here (the game connects them).
    static inline std::function<void(float)> ApplyMusicVolume;
    static inline std::function<void(float)> ApplyRadioVolume;

    /// The settings with a value that steps or cycles, as every settings screen offers them.
    enum class Row { InputMethod = 0, Sensitivity, DeadZone, WindowSize, FrameCap, TextSize, Music, Sound, Radio, Count };
    static constexpr int kRowCount = static_cast<int>(Row::Count);
    /// The steering methods in the order the settings cycle through them (the stored numbers).
    static constexpr int kInputMethodCount = 6;
    /// Steps a row by one option up (+1) or down (-1), stored and applied at once; cyclic rows wrap.
    static void Step(Row row, int direction);
    /// The value a row shows; empty where the row shows one of its named options instead
    /// (the steering method, a frame cap that follows the display).
    static std::string ValueText(Row row);
    /// The steering methods this machine offers (touch and tilt only where there are such).
    static std::vector<int> OfferedMethods();

    /// Applies every stored value; window values only when the player chose them, so
    /// the command line's window still holds for a player who never did.
    static void ApplyStored();

    static int InputMethod();
    static void SetInputMethod(int method);
    static bool InvertPitch();
    static void SetInvertPitch(bool on);
    /// 0.25..3 (1 as built).
    static float Sensitivity();
    static void SetSensitivity(float value);
    /// 0..0.5.
    static float DeadZone();
    static void SetDeadZone(float value);
    /// The quality level 0..2 that the stored "Graphics" asks for: the graphics switch stores its
    /// condition there (1 low, 2 medium, 3 high); high while nothing is stored; any other value
    /// keeps `current`.
    static int QualityLevel(int current = 2);
    /// Sets the quality level and the render height that goes with it (not stored: the switch stores).
    static void ApplyQuality(int level);
    static bool FullScreen();
    static void SetFullScreen(bool on);
    /// Index into kWindowSizes.
    static int WindowSizeIndex();
    static void SetWindowSizeIndex(int index);
    /// Frames a second, 0 for the display's rate.
    static int FrameCap();
    static void SetFrameCap(int fps);
    static float TextSize();
    static void SetTextSize(float factor);
    /// Volumes 0..1.
    static float MusicVolume();
    static void SetMusicVolume(float volume);
    static float SoundVolume();
    static void SetSoundVolume(float volume);
    static float RadioVolume();
    static void SetRadioVolume(float volume);
    static bool StrongMarkersOn();
    static void SetStrongMarkers(bool on);
};
