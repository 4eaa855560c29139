/*
 * Turns touch pads, tilt, gamepad, keys and mouse into one set of smoothed flight controls and
 * button states. `Initialize` settles the method and tuning; then each `Update` gathers a
 * `Sample`, lets `ComputeInputTargets` turn it into roll and pitch targets, and eases the shared
 * amounts towards them. Outside a strike, `Update` clears everything instead. The controls are
 * static, while pads, tilt and wheel throttle belong to the scene's instance, reached through
 * `Me`, which may be null.
 */
#include "combat/InputControls.h"

#include "combat/PlayerFighters.h"

#include "core/GameMode.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Overrides.h"
#include "engine/Prefs.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/math/Mathf.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

using engine::Input;
using engine::Mathf;

namespace {
// Indexed by the enum's value, so the names must keep its order; the assert below checks only
// their count.
constexpr std::array<const char*, 6> kMethodNames = {"TouchLook", "Joystick", "Acceleration",
                                                     "GamePad",   "Keyboard", "Mouse"};
static_assert(kMethodNames.size() == static_cast<size_t>(INPUT_METHOD::Mouse) + 1);

// HUD buttons held (slots 0..6), kept apart from the keys so neither overwrites the other.
std::array<bool, 7> s_hud{};

bool ReplacesOwnRoll(INPUT_METHOD m) {
    // Under an evasive roll the hands on a pad, the keys or the mouse no longer roll;
    // a finger on the glass and the phone's tilt still add to the forced roll.
    return m == INPUT_METHOD::GamePad || m == INPUT_METHOD::Keyboard || m == INPUT_METHOD::Mouse;
}
} // namespace

const char* InputMethodName(INPUT_METHOD method) {
    const auto i = static_cast<size_t>(method);
    return i < kMethodNames.size() ? kMethodNames[i] : "?";
}

// Takes a name, matched with its exact case, or its index as text: "Keyboard" and "4" give the
// same method. On failure `method` is left untouched.
bool ParseInputMethod(std::string_view name, INPUT_METHOD& method) {
    for (size_t i = 0; i < kMethodNames.size(); ++i)
        if (name == kMethodNames[i] || name == std::to_string(i)) {
            method = static_cast<INPUT_METHOD>(i);
            return true;
        }
    return false;
}

float ApplyDeadZone(float value, float deadZone) {
    // The cap of 0.9 keeps the divisor below from reaching zero.
    const float dz = Mathf::Clamp(deadZone, 0.0f, 0.9f);
    const float a = std::fabs(value);
    if (a <= dz) return 0.0f;
    // Rescales what lies beyond the zone, so the output starts from 0 at its edge and full
    // deflection stays full: 0.6 with a zone of 0.2 gives 0.4 / 0.8 = 0.5.
    return Mathf::Sign(value) * (a - dz) / (1.0f - dz);
}

// Depends on its arguments alone. Both results are negated at the end, so a roll to the right and
// a climb come out negative; code reading `RollAmount` relies on that sign.
InputTargets ComputeInputTargets(const InputSample& s, const InputTuning& t) {
    float x = 0, y = 0;
    switch (t.method) {
    case INPUT_METHOD::TouchLook:
        x = t.TouchScale * s.lookX;
        y = t.TouchScale * s.lookY;
        break;
    case INPUT_METHOD::Joystick:
        x = t.JoyScale * s.joyX;
        y = t.JoyScale * s.joyY;
        break;
    case INPUT_METHOD::Acceleration:
        x = t.AccScale * s.accH;
        y = -t.AccScale * s.accV;
        break;
    case INPUT_METHOD::GamePad:
        x = t.KeyboardScale * (s.horizontal + s.jHorizontal);
        y = t.KeyboardScale * (0.5f * s.jVertical - s.vertical);
        break;
    case INPUT_METHOD::Keyboard:
        x = t.KeyboardScale * s.horizontal;
        y = -t.KeyboardScale * s.vertical;
        break;
    case INPUT_METHOD::Mouse:
        // The nose follows the pointer: right of the centre rolls right, above it climbs.
        x = t.MouseScale * s.mouseX;
        y = t.MouseScale * s.mouseY;
        break;
    }
    x = t.Sensitivity * ApplyDeadZone(x, t.DeadZone);
    y = t.Sensitivity * ApplyDeadZone(y, t.DeadZone);
    if (s.evading != 0) {
        // Added after the dead zone and sensitivity, so neither setting can weaken the forced
        // roll; the final clamp still limits the sum.
        const float forced = t.EvadeTurnScale * static_cast<float>(s.evading);
        x = ReplacesOwnRoll(t.method) ? forced : x + forced;
    }
    if (t.InvertPitch) y = -y;
    return {-Mathf::Clamp(x, -1.0f, 1.0f), -Mathf::Clamp(y, -1.0f, 1.0f)};
}

void InputControls::Awake() {
    Me = this;
    if (!Tilt) Tilt = GetComponent<Accelometer>();
}

void InputControls::OnDestroy() {
    // Another instance may have taken over `Me` in its `Awake`; it must not be cleared by the old
    // one going away.
    if (Me == this) Me = nullptr;
}

void InputControls::ClearAll() {
    RollFast = PitchAmount = RollAmount = 0;
    TurretButtonDown = BombButtonDown = MissleButtonDown = CallSupport = false;
    EvadeButtonDown = CameraButtonPressed = false;
    UserAccBrake = 0;
    // `Update` comes here every frame outside a strike, so a HUD button held across the start of
    // one must be reported again through `SetHudButton`.
    s_hud.fill(false);
    if (Me) Me->m_wheelThrottle = 0;
}

void InputControls::SetHudButton(int slot, bool pressed) {
    // The state stays as set until the next report or `ClearAll`, which is why a release must be
    // reported as well. Unknown slots are ignored.
    if (slot >= 0 && slot < static_cast<int>(s_hud.size())) s_hud[static_cast<size_t>(slot)] = pressed;
}

// The method is chosen in rising priority: the default, the stored preference if it is in range,
// then a valid override. An override that cannot be parsed leaves the earlier choice standing.
void InputControls::Initialize() {
    int stored = engine::Prefs::GetInt("InputMethod", static_cast<int>(DefaultMethod));
    INPUT_METHOD method = DefaultMethod;
    if (stored >= 0 && stored <= static_cast<int>(INPUT_METHOD::Mouse))
        method = static_cast<INPUT_METHOD>(stored);
    // A method named in the bindings file (or by --set) is the player's explicit choice.
    if (auto named = engine::Overrides::Get("InputControls.InputMethod")) {
        INPUT_METHOD m;
        if (ParseInputMethod(*named, m)) method = m;
    }
    InputMethod = method;
    InvertPitch = engine::Prefs::GetInt("InvertPitch", 0) != 0;
    Sensitivity = engine::Prefs::GetFloat("InputSensitivity", 1.0f);
    DeadZone = engine::Prefs::GetFloat("InputDeadZone", 0.0f);
    engine::Overrides::Apply("InputControls", "InvertPitch", InvertPitch);
    engine::Overrides::Apply("InputControls", "Sensitivity", Sensitivity);
    engine::Overrides::Apply("InputControls", "DeadZone", DeadZone);
    // The settings above hold without an instance, but the pads and the tilt sensor can be
    // switched only when one exists.
    if (Me) {
        if (GUILookTouchPad* p = Me->LookTouch.Get())
            p->gameObject()->SetActive(method == INPUT_METHOD::TouchLook);
        if (GUIMoveTouchPad* p = Me->JoyTouch.Get())
            p->gameObject()->SetActive(method == INPUT_METHOD::Joystick);
        if (Accelometer* a = Me->Tilt.Get()) a->SetEnabled(method == INPUT_METHOD::Acceleration);
        Me->m_wheelThrottle = 0;
    }
    // Comes last, once the tilt component has been switched on or off for the chosen method.
    Calibrate();
}

void InputControls::Calibrate() {
    if (Me)
        if (Accelometer* a = Me->Tilt.Get()) a->Calibrate();
}

InputTuning InputControls::Tuning() const {
    InputTuning t;
    t.method = InputMethod;
    t.TouchScale = TouchScale;
    t.JoyScale = JoyScale;
    t.AccScale = AccScale;
    t.KeyboardScale = KeyboardScale;
    t.MouseScale = MouseScale;
    t.EvadeTurnScale = EvadeTurnScale;
    t.InvertPitch = InvertPitch;
    t.Sensitivity = Sensitivity;
    t.DeadZone = DeadZone;
    return t;
}

// Reads all devices whatever the method; `ComputeInputTargets` picks the ones that count. A
// missing pad or sensor leaves the sample's initial values.
InputSample InputControls::Sample() const {
    InputSample s;
    if (const GUILookTouchPad* p = LookTouch.Get()) {
        s.lookX = p->AxisX;
        s.lookY = p->AxisY;
    }
    if (const GUIMoveTouchPad* p = JoyTouch.Get()) {
        s.joyX = p->AxisX;
        s.joyY = p->AxisY;
    }
    if (const Accelometer* a = Tilt.Get()) {
        s.accH = a->AccH;
        s.accV = a->AccV;
    }
    s.horizontal = Input::GetAxis("Horizontal");
    s.vertical = Input::GetAxis("Vertical");
    s.jHorizontal = Input::GetAxis("JHorizontal");
    s.jVertical = Input::GetAxis("JVertical");
    const float halfH = 0.5f * static_cast<float>(std::max(1, engine::Screen::height));
    const float range = MouseRange > 0 ? MouseRange : 1.0f;
    const engine::Vector2 m = Input::mousePosition();
    // Both axes are divided by half the height, so equal pixel distances steer equally on a wide
    // screen. At 1920 x 1080 with a range of 0.5, a pointer 270 pixels right of the centre gives
    // 270 / 540 / 0.5 = 1.
    s.mouseX = (m.x - 0.5f * static_cast<float>(engine::Screen::width)) / halfH / range;
    s.mouseY = (m.y - halfH) / halfH / range;
    if (PlayerFighters* f = PlayerFighters::Me) s.evading = f->Evading;
    return s;
}

void InputControls::Update() {
    // The device back key goes back one screen, in a fight or not.
    if (Input::GetButtonDown("Pause") && OnBack) OnBack();
    if (GameModeState::Current != GameMODE::Strike) {
        ClearAll();
        return;
    }
    const InputTargets target = ComputeInputTargets(Sample(), Tuning());
    const float dt = engine::Time::deltaTime;
    // Each frame closes a share of the gap: speed 5 at 0.02 s moves a tenth of the way. The clamp
    // to 1 makes a long frame land on the target instead of overshooting it.
    RollFast += (target.roll - RollFast) * Mathf::Clamp(FastRollSpeed * dt, 0.0f, 1.0f);
    RollAmount += (target.roll - RollAmount) * Mathf::Clamp(CameraSpeed * dt, 0.0f, 1.0f);
    PitchAmount += (target.pitch - PitchAmount) * Mathf::Clamp(CameraSpeed * dt, 0.0f, 1.0f);
    if (std::fabs(RollAmount) > 0.05f || std::fabs(PitchAmount) > 0.05f)
        LastMoveTime = static_cast<float>(engine::Time::time);

    TurretButtonDown = s_hud[0] || Input::GetButton("Fire");
    BombButtonDown = s_hud[1] || Input::GetButton("Bomb");
    MissleButtonDown = s_hud[2] || Input::GetButton("Missile");
    CallSupport = s_hud[3] || Input::GetButton("Support");
    // True only in the frame of the press, unlike the buttons above, which stay true while held.
    EvadeButtonDown = Input::GetButtonDown("Evade");
    CameraButtonPressed = Input::GetButtonDown("Camera");

    if (InputMethod == INPUT_METHOD::Mouse) {
        // The mouse steers, so its left button (the desktop's one finger) holds the gun.
        for (const engine::Touch& t : Input::touches())
            if (t.fingerId == 0 && t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled)
                TurretButtonDown = true;
        // Works like a lever: the wheel's setting stays between frames until scrolled back, or
        // until a throttle or brake key resets it to neutral.
        m_wheelThrottle =
            Mathf::Clamp(m_wheelThrottle + Input::mouseScrollDelta() * WheelThrottleStep, -1.0f, 1.0f);
        if (Input::GetButtonDown("Throttle") || Input::GetButtonDown("Brake")) m_wheelThrottle = 0;
    }
    // The first match wins: HUD buttons before keys, throttle before brake, and the wheel only
    // when none is held.
    if (s_hud[5])
        UserAccBrake = 1;
    else if (s_hud[6])
        UserAccBrake = -1;
    else if (Input::GetButton("Throttle"))
        UserAccBrake = 1;
    else if (Input::GetButton("Brake"))
        UserAccBrake = -1;
    else
        UserAccBrake = InputMethod == INPUT_METHOD::Mouse ? m_wheelThrottle : 0.0f;

    // The evasive-roll key breaks to the side the stick already rolls to (right when level).
    if (EvadeButtonDown)
        if (PlayerFighters* f = PlayerFighters::Me) f->ManouverRoll(RollAmount > 0.05f ? -1 : 1);
}
