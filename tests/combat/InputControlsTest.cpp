/*
 * Checks how player input becomes roll, pitch and throttle. The first group feeds hand-made
 * samples to ComputeInputTargets, which needs no scene, and covers the signs, dead zone,
 * sensitivity and evasive roll of the input methods. The second group runs the InputControls
 * component in a scene, where stored settings and overrides have to be in place before Initialize
 * reads them. There the results are smoothed over frames and kept in static members, so the
 * fixture clears them between tests. The last two tests drive the touch stick and the tilt sensor
 * directly.
 */
#include "combat/InputControls.h"

#include "core/GameMode.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Overrides.h"
#include "engine/Prefs.h"
#include "engine/Screen.h"
#include "tests/common/SceneFixture.h"

#include <cmath>

using engine::Input;

namespace {

// One input sample with the roll and pitch it must give under one method. Deflection to the right
// gives negative roll, and results are held within -1 to 1: a look of (-2.5, 1.5) gives roll 1 and
// pitch -1.
struct MethodCase {
    const char* name;
    INPUT_METHOD method;
    InputSample sample;
    float roll, pitch;
};

InputSample Look(float x, float y) {
    InputSample s;
    s.lookX = x;
    s.lookY = y;
    return s;
}
InputSample Joy(float x, float y) {
    InputSample s;
    s.joyX = x;
    s.joyY = y;
    return s;
}
// The vertical tilt enters with the opposite sign to the other methods: 0.2 gives pitch 0.2, where
// a look of 0.3 gives -0.3.
InputSample Tilt(float h, float v) {
    InputSample s;
    s.accH = h;
    s.accV = v;
    return s;
}
// The second pair is the pad's stick, which the Keyboard method must ignore. On a pad the
// horizontals add up, 0.3 + 0.2 giving roll -0.5. The vertical stick counts half and against the
// key: stick 1 with key -1 makes 1.5, held at pitch -1.
InputSample Keys(float h, float v, float jh = 0, float jv = 0) {
    InputSample s;
    s.horizontal = h;
    s.vertical = v;
    s.jHorizontal = jh;
    s.jVertical = jv;
    return s;
}
InputSample Mouse(float x, float y) {
    InputSample s;
    s.mouseX = x;
    s.mouseY = y;
    return s;
}

// r = -(tx + jx + kx + ax), p = -(ty + jy + ky - ay), with ky = 0.5 JVertical - Vertical on a pad.
const MethodCase kMethodCases[] = {
    {"look right", INPUT_METHOD::TouchLook, Look(0.4f, 0), -0.4f, 0},
    {"look drag up", INPUT_METHOD::TouchLook, Look(0, 0.3f), 0, -0.3f},
    {"look past full", INPUT_METHOD::TouchLook, Look(-2.5f, 1.5f), 1, -1},
    {"stick down-left", INPUT_METHOD::Joystick, Joy(-0.5f, -0.25f), 0.5f, 0.25f},
    {"tilt right and forward", INPUT_METHOD::Acceleration, Tilt(0.6f, 0.2f), -0.6f, 0.2f},
    {"pad keys right", INPUT_METHOD::GamePad, Keys(1, 0), -1, 0},
    {"pad keys and stick", INPUT_METHOD::GamePad, Keys(0.3f, 0, 0.2f, 0), -0.5f, 0},
    {"pad key forward", INPUT_METHOD::GamePad, Keys(0, 1), 0, 1},
    {"pad stick back", INPUT_METHOD::GamePad, Keys(0, 0, 0, 0.8f), 0, -0.4f},
    {"pad both pitch", INPUT_METHOD::GamePad, Keys(0, -1, 0, 1), 0, -1},
    {"keyboard ignores the stick", INPUT_METHOD::Keyboard, Keys(0, 0, 1, 1), 0, 0},
    {"keyboard forward", INPUT_METHOD::Keyboard, Keys(-1, 1), 1, 1},
    {"mouse right and above", INPUT_METHOD::Mouse, Mouse(0.5f, 0.25f), -0.5f, -0.25f},
    {"only the chosen method counts", INPUT_METHOD::Joystick, Look(1, 1), 0, 0},
};

TEST(InputControlsFormulas, EachMethodGivesThePredictedRollAndPitch) {
    for (const MethodCase& c : kMethodCases) {
        InputTuning t;
        // The rest of the tuning stays at its defaults, and the expected values rely on those
        // neither scaling nor cutting the input.
        t.method = c.method;
        const InputTargets out = ComputeInputTargets(c.sample, t);
        EXPECT_NEAR(out.roll, c.roll, 1e-6f) << c.name;
        EXPECT_NEAR(out.pitch, c.pitch, 1e-6f) << c.name;
    }
}

// Runs the same table again, so a new case there is checked for inversion too.
TEST(InputControlsFormulas, InvertedPitchFlipsThePitchOfEveryMethodAndNotTheRoll) {
    for (const MethodCase& c : kMethodCases) {
        InputTuning t;
        t.method = c.method;
        t.InvertPitch = true;
        const InputTargets out = ComputeInputTargets(c.sample, t);
        EXPECT_NEAR(out.roll, c.roll, 1e-6f) << c.name;
        EXPECT_NEAR(out.pitch, -c.pitch, 1e-6f) << c.name;
    }
}

// What lies beyond the zone is stretched back over the full range: 0.6 becomes (0.6 - 0.2) / (1 -
// 0.2) = 0.5, and 1 stays 1. An input exactly on the edge, 0.2, still counts as none.
TEST(InputControlsFormulas, TheDeadZoneSwallowsSmallDeflectionsAndKeepsFullDeflectionFull) {
    struct Case {
        float in, out;
    } cases[] = {{0.1f, 0}, {-0.2f, 0}, {0.6f, 0.5f}, {-1, -1}, {1, 1}};
    for (INPUT_METHOD m : {INPUT_METHOD::TouchLook, INPUT_METHOD::Joystick, INPUT_METHOD::Acceleration,
                           INPUT_METHOD::GamePad, INPUT_METHOD::Keyboard, INPUT_METHOD::Mouse}) {
        for (const Case& c : cases) {
            InputTuning t;
            t.method = m;
            t.DeadZone = 0.2f;
            // A deflection to the right on each method, as its own sample.
            InputSample s = m == INPUT_METHOD::TouchLook      ? Look(c.in, 0)
                            : m == INPUT_METHOD::Joystick     ? Joy(c.in, 0)
                            : m == INPUT_METHOD::Acceleration ? Tilt(c.in, 0)
                            : m == INPUT_METHOD::Mouse        ? Mouse(c.in, 0)
                                                              : Keys(c.in, 0);
            // The expected value is negated because a deflection to the right means negative roll.
            EXPECT_NEAR(ComputeInputTargets(s, t).roll, -c.out, 1e-6f) << InputMethodName(m) << " " << c.in;
        }
    }
}

TEST(InputControlsFormulas, SensitivityScalesTheHandsAndTheClampStillHolds) {
    InputTuning t;
    t.method = INPUT_METHOD::Joystick;
    t.Sensitivity = 2;
    EXPECT_NEAR(ComputeInputTargets(Joy(0.3f, 0.2f), t).roll, -0.6f, 1e-6f);
    EXPECT_NEAR(ComputeInputTargets(Joy(0.3f, 0.7f), t).pitch, -1.0f, 1e-6f);
}

// The opposing input tells the two behaviours apart. Were the pad's -1 added to the forced 1, the
// roll would be 0; the expected -1 shows that it is dropped.
TEST(InputControlsFormulas, DuringTheEvasiveRollPadKeysAndMouseStopRollingWhileTouchAndTiltAdd) {
    struct Case {
        INPUT_METHOD method;
        InputSample sample;
        float roll;
    } cases[] = {
        {INPUT_METHOD::GamePad, Keys(-1, 0), -1}, // own left input ignored, forced right
        {INPUT_METHOD::Keyboard, Keys(-1, 0), -1},
        {INPUT_METHOD::Mouse, Mouse(-0.5f, 0), -1},
        {INPUT_METHOD::TouchLook, Look(-0.4f, 0), -0.6f}, // -(−0.4 + 1)
        {INPUT_METHOD::Acceleration, Tilt(-0.4f, 0), -0.6f},
        {INPUT_METHOD::Joystick, Joy(-0.4f, 0), -0.6f},
    };
    // Taken by value, because the loop sets the evading flag on its own copy of the sample.
    for (Case c : cases) {
        c.sample.evading = 1;
        InputTuning t;
        t.method = c.method;
        EXPECT_NEAR(ComputeInputTargets(c.sample, t).roll, c.roll, 1e-6f) << InputMethodName(c.method);
    }
}

class InputControlsStep : public testing_support::SceneFixture {
protected:
    // Settings and overrides are emptied before the component is made, so nothing left from an
    // earlier test can choose the input method.
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Prefs::Reset();
        engine::Overrides::Clear();
        controls = engine::GameObject::Create("InputControls")->AddComponent<InputControls>();
        GameModeState::Current = GameMODE::Strike;
    }
    void TearDown() override {
        GameModeState::Current = GameMODE::Hangar;
        // The smoothed values are static and outlive the component, so they are cleared by hand.
        InputControls::ClearAll();
        engine::Overrides::Clear();
        engine::Prefs::Reset();
        SceneFixture::TearDown();
    }
    InputControls* controls = nullptr;
};

TEST_F(InputControlsStep, RollAndPitchSmoothInAtTheCameraSpeedAndRestOutsideTheFight) {
    // Written before Initialize, which takes the method from the stored settings when no override
    // names one.
    engine::Prefs::SetInt("InputMethod", static_cast<int>(INPUT_METHOD::GamePad));
    InputControls::Initialize();
    ASSERT_EQ(InputControls::InputMethod, INPUT_METHOD::GamePad);
    Input::SetAxis("Horizontal", 1);
    Input::SetButton("Throttle", true);
    StepFrames(1);
    // One 1/60 s frame closes CameraSpeed / 60 of the gap, the fast roll FastRollSpeed / 60.
    EXPECT_NEAR(InputControls::RollAmount, -3.0f / 60.0f, 1e-4f);
    // The target is -1, so one frame brings the slow value to -0.05 and the fast one to -0.5. The
    // throttle button acts at once, without smoothing.
    EXPECT_NEAR(InputControls::RollFast, -30.0f / 60.0f, 1e-4f);
    EXPECT_FLOAT_EQ(InputControls::UserAccBrake, 1.0f);
    // Each frame leaves 95 percent of the gap, so after 300 more frames far less than the
    // tolerance of 0.001 remains.
    StepFrames(300);
    EXPECT_NEAR(InputControls::RollAmount, -1.0f, 1e-3f);
    // Outside Strike the values must drop to 0 in a single frame and not fade out.
    GameModeState::Current = GameMODE::StrikeEnding;
    StepFrames(1);
    EXPECT_FLOAT_EQ(InputControls::RollAmount, 0.0f);
    EXPECT_FLOAT_EQ(InputControls::UserAccBrake, 0.0f);
}

TEST_F(InputControlsStep, TheBindingsFileChoiceWinsOverTheStoredSettingAndBringsItsTuning) {
    engine::Prefs::SetInt("InputMethod", static_cast<int>(INPUT_METHOD::GamePad));
    engine::Prefs::SetInt("InvertPitch", 1);
    // Overrides are text and are parsed to the type of the setting. InvertPitch has no override
    // here, so its stored value must survive.
    engine::Overrides::SetDefault("InputControls.InputMethod", "Mouse");
    engine::Overrides::SetDefault("InputControls.DeadZone", "0.1");
    InputControls::Initialize();
    EXPECT_EQ(InputControls::InputMethod, INPUT_METHOD::Mouse);
    EXPECT_TRUE(InputControls::InvertPitch);
    EXPECT_FLOAT_EQ(InputControls::DeadZone, 0.1f);
}

TEST_F(InputControlsStep, TheMouseSteersFromTheScreenCentreAndTheWheelSetsTheThrottle) {
    engine::Overrides::SetDefault("InputControls.InputMethod", "Mouse");
    InputControls::Initialize();
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    // 0.3 half-heights right of the centre with the default range 0.6: half deflection.
    Input::SetMousePosition(engine::Vector2(640 + 0.3f * 360, 360));
    // Computed straight from the sample and the tuning, so the smoothing over frames plays no
    // part.
    const InputTargets t = ComputeInputTargets(controls->Sample(), controls->Tuning());
    EXPECT_NEAR(t.roll, -0.5f, 1e-4f);
    EXPECT_NEAR(t.pitch, 0.0f, 1e-4f);
    // The loop clears the wheel at the start of a frame: step the controls in the frame itself.
    Input::AddMouseScroll(2);
    controls->Update();
    // The throttle keeps its value between wheel moves: two units of scroll bring it from rest to
    // 0.5, and the eight units back take it down to -1.
    EXPECT_FLOAT_EQ(InputControls::UserAccBrake, 0.5f);
    Input::AddMouseScroll(-8);
    controls->Update();
    EXPECT_FLOAT_EQ(InputControls::UserAccBrake, -1.0f);
}

TEST_F(InputControlsStep, ReleasingTheStickReturnsTheAxesAtItsSharpnessWhileTheKnobJumpsBack) {
    auto* pad = engine::GameObject::Create("Stick")->AddComponent<GUIMoveTouchPad>();
    pad->Center = engine::Vector2(100, 100);
    pad->PxRadiusWalk = 50;
    pad->Sharpness = 6;
    // The touch is 100 pixels from the centre and the radius is 50, so the raw offset is 100 / 50
    // = 2, while the knob stops at 100 + 50 = 150.
    pad->Track(engine::Vector2(200, 100)); // twice the radius: knob on the rim, raw offset 2
    EXPECT_EQ(pad->KnobPosition, engine::Vector2(150, 100));
    EXPECT_FLOAT_EQ(pad->NewAxisX, 1.0f); // the distribution is held at its last key
    // Each blend closes 6 / 60, a tenth, of the gap, so after 120 of them the axis is practically
    // 1.
    for (int i = 0; i < 120; ++i)
        pad->Blend(1.0f / 60, true);
    EXPECT_NEAR(pad->AxisX, 1.0f, 1e-3f);
    pad->OnPress(false);
    EXPECT_EQ(pad->KnobPosition, pad->Center);
    pad->Blend(1.0f / 60, true);
    // The release moves only the goal of the axis to 0. The first blend after it takes off a
    // tenth, from 1 to 0.9, although the knob is already back.
    EXPECT_NEAR(pad->AxisX, 0.9f, 1e-3f);
}

TEST_F(InputControlsStep, TheTiltReadsTurnsAwayFromTheCalibratedAttitude45DegreesBeingFull) {
    auto* tilt = engine::GameObject::Create("Tilt")->AddComponent<Accelometer>();
    // Gravity along +z is taken as the rest attitude, so the cases below are turns away from that
    // axis.
    tilt->Calibration = engine::Vector3(0, 0, 1);
    // The sine and the cosine of 45 degrees, which make a unit vector halfway between x and z.
    const float s = std::sqrt(0.5f);
    struct Case {
        engine::Vector3 g;
        float h, v;
    } cases[] = {
        {{0, 0, 1}, 0, 0},
        {{s, 0, s}, -1, 0},                                               // 45 degrees to the right: full
        {{-std::sin(0.2f), 0, std::cos(0.2f)}, 0.2f * 57.29578f / 45, 0}, // 11.5 degrees left
        {{0, -0.5f, std::sqrt(0.75f)}, 0, -30.0f / 45},                   // 30 degrees down
        {{0.9f, 0, -0.1f}, -1, 0},                                        // past 45: held full
    };
    for (const Case& c : cases) {
        // Read gets a unit vector. Example: a sine of 0.5 is a turn of 30 degrees, and 30 / 45
        // gives 0.667. The last case has turned by about 96 degrees and must stay at -1.
        tilt->Read(c.g.normalized());
        EXPECT_NEAR(tilt->AccH, c.h, 1e-3f) << c.g.x;
        EXPECT_NEAR(tilt->AccV, c.v, 1e-3f) << c.g.y;
    }
}

} // namespace
