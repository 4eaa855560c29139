#pragma once
// The player's hands turned into the smoothed roll, pitch and throttle values the
// flight model, the camera and the weapons read, and the fire buttons. One input
// method is live at a time: the look pad, the on-screen stick, the phone's tilt,
// a game pad, and on the desktop the keyboard and mouse steering.
#include "combat/InputControlsPads.h"

#include "engine/Component.h"
#include "engine/Object.h"

#include <string_view>

/// How the player steers; stored as an integer under "InputMethod".
enum class INPUT_METHOD {
    TouchLook = 0,
    Joystick = 1,
    Acceleration = 2,
    GamePad = 3,
    Keyboard = 4,
    Mouse = 5
};

/// "TouchLook", "Joystick", ... (traces, settings files).
const char* InputMethodName(INPUT_METHOD method);
/// The method named `name` (or its number); false when it names none.
bool ParseInputMethod(std::string_view name, INPUT_METHOD& method);

/// The raw hand positions of one input step, as the devices and pads report them.
struct InputSample {
    float lookX = 0, lookY = 0;           ///< look pad axes
    float joyX = 0, joyY = 0;             ///< on-screen stick axes
    float accH = 0, accV = 0;             ///< tilt from the calibrated attitude
    float horizontal = 0, vertical = 0;   ///< key axes "Horizontal", "Vertical"
    float jHorizontal = 0, jVertical = 0; ///< pad stick axes "JHorizontal", "JVertical"
    float mouseX = 0, mouseY = 0;         ///< mouse offset from the screen centre, in half screen heights
    int evading = 0;                      ///< side of a running evasive roll (0, -1, +1)
};

/// What every method shares: scales, the player's pitch sense, sensitivity and dead zone.
struct InputTuning {
    INPUT_METHOD method = INPUT_METHOD::TouchLook;
    float TouchScale = 1, JoyScale = 1, AccScale = 1, KeyboardScale = 1, MouseScale = 1;
    float EvadeTurnScale = 1;
    /// Nose up for a push forward, on every method.
    bool InvertPitch = false;
    /// Factor on the player's own deflection, on every method.
    float Sensitivity = 1;
    /// Deflections below this (0..0.9) count as none; the rest is rescaled to start from 0.
    float DeadZone = 0;
};

/// The unsmoothed roll and pitch targets of one step (r, p: both in -1..1).
struct InputTargets {
    float roll = 0;
    float pitch = 0;
};

/// The targets that `sample` asks for under `tuning`: the method's own sum, the dead zone,
/// sensitivity, the forced roll of an evasive roll, the pitch sense, then the clamp.
InputTargets ComputeInputTargets(const InputSample& sample, const InputTuning& tuning);
/// Removes a dead zone of `deadZone` around 0 and rescales the rest so full stays full.
float ApplyDeadZone(float value, float deadZone);

class InputControls : public engine::Component {
public:
    static inline InputControls* Me = nullptr;
    static inline INPUT_METHOD InputMethod = INPUT_METHOD::TouchLook;
    /// Smoothed roll command: negative rolls right, positive rolls left.
    static inline float RollAmount = 0;
    /// Faster-smoothed roll for the model's visual tilt.
    static inline float RollFast = 0;
    /// Smoothed pitch command: positive lowers the nose.
    static inline float PitchAmount = 0;
    /// Throttle: +1 full, -1 full brake, 0 cruise (the mouse wheel sets steps between).
    static inline float UserAccBrake = 0;
    /// Game time of the last stick movement above 0.05.
    static inline float LastMoveTime = 0;
    static inline bool TurretButtonDown = false;
    static inline bool BombButtonDown = false;
    static inline bool MissleButtonDown = false;
    static inline bool CallSupport = false;
    /// The evasive-roll and view buttons of the desktop bindings, held this frame.
    static inline bool EvadeButtonDown = false;
    static inline bool CameraButtonPressed = false;
    /// Runs when the device back key ("Pause") is pressed: the screen navigation goes back one screen.
    static inline void (*OnBack)() = nullptr;
    /// The method used when the settings hold none (the desktop game sets the game pad).
    static inline INPUT_METHOD DefaultMethod = INPUT_METHOD::TouchLook;

    // ---- scene values ----
    float CameraSpeed = 3;
    float FastRollSpeed = 30;
    float AccScale = 1;
    float KeyboardScale = 1;
    float TouchScale = 1;
    float JoyScale = 1;
    float MouseScale = 1;
    float EvadeTurnScale = 1;
    /// Mouse offset from the centre, in half screen heights, that gives full deflection.
    float MouseRange = 0.6f;
    /// Throttle step per wheel notch under mouse steering.
    float WheelThrottleStep = 0.25f;
    engine::Handle<GUILookTouchPad> LookTouch;
    engine::Handle<GUIMoveTouchPad> JoyTouch;
    engine::Handle<Accelometer> Tilt;

    /// The player's settings every method shares (read at Initialize).
    static inline bool InvertPitch = false;
    static inline float Sensitivity = 1;
    static inline float DeadZone = 0;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Reads the stored method and settings, shows the method's pad, calibrates the tilt.
    /// Called when a mission starts and when the pause screen is left.
    static void Initialize();
    /// The phone's present attitude becomes the neutral tilt.
    static void Calibrate();
    /// All flight values and buttons back to rest (outside a fight, at every spawn).
    static void ClearAll();
    /// Writes a fire button of the HUD: slot 0 gun, 1 bomb, 2 missile, 3 support, 5 throttle, 6 brake.
    static void SetHudButton(int slot, bool pressed);

    /// This frame's tuning from the fields and the player's settings.
    InputTuning Tuning() const;
    /// The raw sample the engine input and the pads give this frame.
    InputSample Sample() const;
    /// The throttle level the mouse wheel has set (-1..1).
    float WheelThrottle() const { return m_wheelThrottle; }

private:
    float m_wheelThrottle = 0;
};
