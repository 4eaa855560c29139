/*
 * Reads, stores and applies the player's settings. Getters bring whatever is stored into its valid
 * range, and setters limit the value, store it and then hand it to the display, audio or text
 * scale where it has an immediate effect. ApplyStored pushes the stored values out again, while
 * the steering values are simply read through their getters when needed. Step and ValueText serve
 * the settings rows on top of these getters and setters, so they keep no state of their own.
 */
#include "ui/GameSettings.h"

#include "engine/Display.h"
#include "engine/InvariantText.h"
#include "engine/Prefs.h"
#include "engine/Screen.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Settings.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kInputMethods = 6; // touch look, joystick, tilt, game pad, keyboard, mouse

// A value that is already stored is not written again.
void Store(const char* key, int value) {
    // The default differs from value, so a missing key is always written: storing 0 for the first
    // time compares 1 with 0 and saves. That matters because HasKey tells a chosen value from one
    // never chosen.
    if (engine::Prefs::GetInt(key, value + 1) == value) return;
    engine::Prefs::SetInt(key, value);
    engine::Prefs::Save();
}
void Store(const char* key, float value) {
    if (engine::Prefs::GetFloat(key, value + 1) == value) return;
    engine::Prefs::SetFloat(key, value);
    engine::Prefs::Save();
}
float Volume(const char* key) { return std::clamp(engine::Prefs::GetFloat(key, 1.0f), 0.0f, 1.0f); }

// Rounding hides the drift of repeated 0.1 steps: 0.6999999 shows as 70%, where cutting off would
// give 69%.
std::string Percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100.0f))) + "%"; }
std::string Fixed2(float v) { return engine::InvariantText::FloatToString(std::round(v * 100.0f) / 100.0f); }

// Index of the nearest offered value, then one step on, clamped.
template <typename T, size_t N> int StepIndex(const std::array<T, N>& values, T current, int direction) {
    // A current value need not be an offered one. With the frame caps, 50 is nearest to 60, so a
    // step up gives 120; 45 lies midway and the strict comparison keeps the earlier 30. At either
    // end the clamp makes a further step stay put.
    size_t best = 0;
    for (size_t i = 1; i < N; ++i)
        if (std::abs(static_cast<double>(values[i] - current)) < std::abs(static_cast<double>(values[best] - current)))
            best = i;
    return std::clamp(static_cast<int>(best) + direction, 0, static_cast<int>(N) - 1);
}

void ApplyWindowSize(int index) {
    // The index is not checked here, so callers must pass one within kWindowSizes.
    const GameSettings::WindowSize s = GameSettings::kWindowSizes[static_cast<size_t>(index)];
    if (engine::Display::SetWindowSize) engine::Display::SetWindowSize(s.width, s.height);
}
} // namespace

// The music and radio callbacks must be connected before this runs, or their stored volumes are
// not passed on here.
void GameSettings::ApplyStored() {
    using engine::Prefs;
    ApplyQuality(QualityLevel(engine::Screen::qualityLevel));
    if (Prefs::HasKey(kWindowSize)) ApplyWindowSize(WindowSizeIndex());
    if (Prefs::HasKey(kFullScreen) && engine::Display::SetFullscreen) engine::Display::SetFullscreen(FullScreen());
    if (Prefs::HasKey(kFrameCap) && engine::Display::SetFrameCap) engine::Display::SetFrameCap(FrameCap());
    engine::ui::Settings::textScale = TextSize();
    engine::Audio::SetMasterVolume(SoundVolume());
    if (ApplyMusicVolume) ApplyMusicVolume(MusicVolume());
    if (ApplyRadioVolume) ApplyRadioVolume(RadioVolume());
    StrongMarkers = StrongMarkersOn();
}

int GameSettings::InputMethod() {
    // As the mission's input layer chooses without a stored method: the pad (which takes the keys too),
    // or the look pad on a touch screen.
    const int fallback = engine::Display::Touch() ? 0 : 3;
    const int m = engine::Prefs::GetInt(kInputMethod, fallback);
    // An out-of-range stored number falls back to the device's default instead of the nearest
    // method, while SetInputMethod clamps, so 9 is stored as 5.
    return m >= 0 && m < kInputMethods ? m : fallback;
}
// The input layer reads the method when a mission starts and when the pause screen closes.
void GameSettings::SetInputMethod(int method) { Store(kInputMethod, std::clamp(method, 0, kInputMethods - 1)); }

bool GameSettings::InvertPitch() { return engine::Prefs::GetInt(kInvertPitch, 0) != 0; }
void GameSettings::SetInvertPitch(bool on) { Store(kInvertPitch, on ? 1 : 0); }

float GameSettings::Sensitivity() { return std::clamp(engine::Prefs::GetFloat(kSensitivity, 1.0f), 0.25f, 3.0f); }
void GameSettings::SetSensitivity(float value) { Store(kSensitivity, std::clamp(value, 0.25f, 3.0f)); }

float GameSettings::DeadZone() { return std::clamp(engine::Prefs::GetFloat(kDeadZone, 0.0f), 0.0f, 0.5f); }
void GameSettings::SetDeadZone(float value) { Store(kDeadZone, std::clamp(value, 0.0f, 0.5f)); }

int GameSettings::QualityLevel(int current) {
    if (!engine::Prefs::HasKey(kGraphics)) return 2;
    const int cond = engine::Prefs::GetInt(kGraphics, 0);
    // The stored condition counts from 1 and the level from 0, so 3 becomes level 2.
    return cond >= 1 && cond <= 3 ? cond - 1 : current;
}

void GameSettings::ApplyQuality(int level) {
    level = std::clamp(level, 0, 2);
    // Levels 1 and 2 share the 720 cap, so only level 0 renders at a lower height.
    engine::Screen::qualityLevel = level;
    // The render height is capped per quality level; the width keeps the aspect ratio.
    engine::Screen::renderHeightCap = level == 0 ? 480 : 720;
}

bool GameSettings::FullScreen() { return engine::Prefs::GetInt(kFullScreen, 0) != 0; }
void GameSettings::SetFullScreen(bool on) {
    Store(kFullScreen, on ? 1 : 0);
    if (engine::Display::SetFullscreen) engine::Display::SetFullscreen(on);
}

int GameSettings::WindowSizeIndex() {
    if (!engine::Prefs::HasKey(kWindowSize)) {
        // Never chosen: the offered size the window has now, if it is one.
        for (size_t i = 0; i < kWindowSizes.size(); ++i)
            if (kWindowSizes[i].width == engine::Screen::width && kWindowSizes[i].height == engine::Screen::height)
                return static_cast<int>(i);
        // A window of some other size counts as the first entry, so a step up from it selects 1600
        // x 900.
        return 0;
    }
    return std::clamp(engine::Prefs::GetInt(kWindowSize, 0), 0, static_cast<int>(kWindowSizes.size()) - 1);
}
void GameSettings::SetWindowSizeIndex(int index) {
    index = std::clamp(index, 0, static_cast<int>(kWindowSizes.size()) - 1);
    Store(kWindowSize, index);
    ApplyWindowSize(index);
}

// The range is wider than the offered caps, so a stored 50 is kept as it is until the row is
// stepped.
int GameSettings::FrameCap() { return std::clamp(engine::Prefs::GetInt(kFrameCap, 0), 0, 1000); }
void GameSettings::SetFrameCap(int fps) {
    fps = std::clamp(fps, 0, 1000);
    Store(kFrameCap, fps);
    if (engine::Display::SetFrameCap) engine::Display::SetFrameCap(fps);
}

float GameSettings::TextSize() {
    // The limits are the first and last entries, so kTextSizes must stay in ascending order.
    return std::clamp(engine::Prefs::GetFloat(kTextSize, 1.0f), kTextSizes.front(), kTextSizes.back());
}
void GameSettings::SetTextSize(float factor) {
    factor = std::clamp(factor, kTextSizes.front(), kTextSizes.back());
    Store(kTextSize, factor);
    engine::ui::Settings::textScale = factor;
}

float GameSettings::MusicVolume() { return Volume(kMusicVolume); }
void GameSettings::SetMusicVolume(float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    // The limited volume is what gets stored and passed on, so a step past the end, 1.1, becomes 1
    // in both places.
    Store(kMusicVolume, volume);
    if (ApplyMusicVolume) ApplyMusicVolume(volume);
}
float GameSettings::SoundVolume() { return Volume(kSoundVolume); }
void GameSettings::SetSoundVolume(float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    Store(kSoundVolume, volume);
    engine::Audio::SetMasterVolume(volume);
}
float GameSettings::RadioVolume() { return Volume(kRadioVolume); }
void GameSettings::SetRadioVolume(float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    Store(kRadioVolume, volume);
    if (ApplyRadioVolume) ApplyRadioVolume(volume);
}

bool GameSettings::StrongMarkersOn() { return engine::Prefs::GetInt(kStrongMarkers, 0) != 0; }
void GameSettings::SetStrongMarkers(bool on) {
    Store(kStrongMarkers, on ? 1 : 0);
    // The markers read this copy every frame, which spares them a lookup in the stored settings;
    // it has to change together with the stored value.
    StrongMarkers = on;
}

std::vector<int> GameSettings::OfferedMethods() {
    // Keyboard, mouse and pad everywhere; the phone's ways only where the machine can.
    std::vector<int> out{4, 5, 3};
    if (engine::Display::Touch()) {
        out.push_back(0);
        out.push_back(1);
    }
    if (engine::Display::Tilt()) out.push_back(2);
    return out;
}

void GameSettings::Step(Row row, int direction) {
    const float d = static_cast<float>(direction);
    switch (row) {
    case Row::InputMethod: {
        const std::vector<int> offered = OfferedMethods();
        auto it = std::find(offered.begin(), offered.end(), InputMethod());
        // A method this machine does not offer starts again at the first entry, whatever the
        // direction.
        int i = it == offered.end() ? 0 : static_cast<int>(it - offered.begin()) + direction;
        const int n = static_cast<int>(offered.size());
        // Adding n before the second remainder wraps a step below zero: with three methods, -1
        // becomes 2, so a step down from keyboard lands on the game pad.
        i = ((i % n) + n) % n;
        SetInputMethod(offered[static_cast<size_t>(i)]);
        break;
    }
    // The setter limits the sum, so this row stops at its ends: 3 plus 0.25 stays 3. The dead zone
    // and volume rows work the same way.
    case Row::Sensitivity: SetSensitivity(Sensitivity() + 0.25f * d); break;
    case Row::DeadZone: SetDeadZone(DeadZone() + 0.05f * d); break;
    case Row::WindowSize: {
        const int n = static_cast<int>(kWindowSizes.size());
        // Wraps both ways: a step up from the last size, 1440 x 1080, returns to 1280 x 720.
        SetWindowSizeIndex(((WindowSizeIndex() + direction) % n + n) % n);
        break;
    }
    case Row::FrameCap: SetFrameCap(kFrameCaps[static_cast<size_t>(StepIndex(kFrameCaps, FrameCap(), direction))]); break;
    case Row::TextSize: SetTextSize(kTextSizes[static_cast<size_t>(StepIndex(kTextSizes, TextSize(), direction))]); break;
    case Row::Music: SetMusicVolume(MusicVolume() + 0.1f * d); break;
    case Row::Sound: SetSoundVolume(SoundVolume() + 0.1f * d); break;
    case Row::Radio: SetRadioVolume(RadioVolume() + 0.1f * d); break;
    case Row::Count: break;
    }
}

std::string GameSettings::ValueText(Row row) {
    switch (row) {
    case Row::Sensitivity: return Fixed2(Sensitivity());
    case Row::DeadZone: return Fixed2(DeadZone());
    case Row::WindowSize: {
        const WindowSize ws = kWindowSizes[static_cast<size_t>(WindowSizeIndex())];
        return std::to_string(ws.width) + " x " + std::to_string(ws.height);
    }
    // A cap of 0 has no number to show, so the text stays empty and the row can show its named
    // option.
    case Row::FrameCap: return FrameCap() > 0 ? std::to_string(FrameCap()) : std::string();
    case Row::TextSize: return Percent(TextSize());
    case Row::Music: return Percent(MusicVolume());
    case Row::Sound: return Percent(SoundVolume());
    case Row::Radio: return Percent(RadioVolume());
    case Row::InputMethod:
    case Row::Count: break;
    }
    return {};
}
