// Window input: scripted SDL events become the engine's axes, buttons, keys
// and touches; bindings come from the settings file.
#include "tests/common/SceneFixture.h"

#include "engine/InputBindings.h"
#include "platform/sdl/SdlPlatform.h"

#include "engine/Overrides.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Screen.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>

using engine::Input;
using engine::TouchPhase;

namespace {

// Feeds made-up SDL events through the window's own event reading and checks what the engine's
// static Input state reports. The helpers only queue events; nothing reaches Input until Poll
// runs, so each test queues, polls once per simulated frame and then checks. What happens between
// two Polls therefore counts as one frame. The fixture gives each test a 320 by 200 window with
// default bindings, and the expected touch positions follow from that size. The last two tests
// need no window and check how bindings are read from text and saved.
class SdlInput : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Has to come before Open, because SDL reads the driver name when its video part starts;
        // the last argument replaces a value already set.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        platform::SdlOptions o;
        o.width = 320;
        o.height = 200;
        o.fixedFrameSeconds = 1.0 / 60.0;
        window = std::make_unique<platform::SdlPlatform>(o);
        std::string error;
        if (!window->Open(&error)) {
            window.reset();
            GTEST_SKIP() << "no offscreen window here (" << error << "); input tests skipped";
        }
        // Each test starts from the defaults, whatever bindings the window holds after opening; a
        // test that wants others changes them itself.
        window->bindings() = engine::InputBindings::Defaults();
    }
    void TearDown() override {
        window.reset();
        SceneFixture::TearDown();
    }
    // Fills in both the key code and its scancode under the current layout, as a real key event
    // would. SDL copies the event into its queue, so the local variable may go out of scope.
    void Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&e);
    }
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so only the member that belongs to the type may be filled in:
        // motion and button events keep their coordinates in different structs.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        SDL_PushEvent(&e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, with y from the top,
    // unlike the mouse's pixels.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    /// One frame's input: the per-frame edges cleared, then the events read.
    void Poll() {
        // In the other order the clearing would wipe out the presses and releases just read, and
        // GetButtonDown would miss them.
        Input::BeginFrame();
        window->PollEvents();
    }
    std::unique_ptr<platform::SdlPlatform> window;
};

} // namespace

TEST_F(SdlInput, ArrowKeysAndLettersDriveTheAxes) {
    Key(SDLK_LEFT, true);
    Poll();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    EXPECT_TRUE(Input::GetKey("Left"));
    Key(SDLK_LEFT, false);
    // Releasing one direction and pressing the other within one Poll must swing the axis from -1
    // straight to 1, with nothing left of the first key.
    Key(SDLK_d, true);
    Poll();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    Key(SDLK_UP, true);
    Poll();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    Key(SDLK_d, false);
    Key(SDLK_UP, false);
    Poll();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

// The game inverts pitch once, for every method: the window passes the keys on as they are
// and hands the file's choice to the game's steering.
TEST_F(SdlInput, InvertedPitchIsHandedToTheGameNotAppliedTwice) {
    window->bindings().invertPitch = true;
    // Publishing comes after the flag is set, since it is the published override that is checked
    // below.
    window->bindings().PublishSteering();
    Key(SDLK_UP, true);
    Poll();
    // Still +1 with inversion on: had the window inverted it too, the two inversions would cancel
    // out in the game.
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    EXPECT_EQ(engine::Overrides::Get("InputControls.InvertPitch").value_or(""), "True");
    // Overrides are shared static state, so the entry is removed before another test can see it.
    engine::Overrides::Clear();
}

TEST_F(SdlInput, EscapePressesPauseForOneFrame) {
    Key(SDLK_ESCAPE, true);
    Poll();
    EXPECT_TRUE(Input::GetButtonDown("Pause"));
    EXPECT_TRUE(Input::GetButton("Pause"));
    EXPECT_TRUE(Input::GetKeyDown("Escape"));
    // A frame without events: the press edge is gone, but the button still counts as held because
    // no release has come.
    Poll();
    EXPECT_FALSE(Input::GetButtonDown("Pause"));
    EXPECT_TRUE(Input::GetButton("Pause"));
    Key(SDLK_ESCAPE, false);
    Poll();
    EXPECT_TRUE(Input::GetButtonUp("Pause"));
    EXPECT_FALSE(Input::GetButton("Pause"));
}

// The menus by pad alone: its cross moves the focus, A presses, B goes back.
TEST_F(SdlInput, ThePadsCrossAAndBAreTheMenuButtons) {
    const struct {
        SDL_GameControllerButton pad;
        const char* button;
    } cases[] = {{SDL_CONTROLLER_BUTTON_DPAD_UP, "MenuUp"},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "MenuDown"},
                 {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "MenuLeft"}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "MenuRight"},
                 {SDL_CONTROLLER_BUTTON_A, "Submit"},           {SDL_CONTROLLER_BUTTON_B, "Cancel"}};
    for (const auto& c : cases) {
        // Press and release get a Poll each. The release must not count as a new press, and it
        // leaves the button up before the next case.
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
            e.cbutton.button = static_cast<Uint8>(c.pad);
            e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&e);
            Poll();
            EXPECT_EQ(Input::GetButtonDown(c.button), down) << c.button;
        }
    }
}

TEST_F(SdlInput, TheMouseIsOneTouchFromTheBottomLeft) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 50);
    Poll();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 100.0f);
    // Mouse y counts from the top and touch y from the bottom: 200 - 50 = 150.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 150.0f);
    Mouse(SDL_MOUSEMOTION, 120, 40);
    Poll();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 120.0f);
    Mouse(SDL_MOUSEBUTTONUP, 120, 40);
    Poll();
    // The ended touch stays in the list for the frame of its release, so that the game can see the
    // Ended phase; the next Poll drops it.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Poll();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInput, FingersBecomeTouchesWithTheirOwnIds) {
    Finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f);
    Finger(SDL_FINGERDOWN, 78, 0.75f, 0.0f);
    Poll();
    // ASSERT, because the lines below index touches 0 and 1 and would make no sense with fewer.
    ASSERT_EQ(Input::touchCount(), 2);
    // These are references to Input's touches, so they are read only before the next Poll changes
    // the list.
    const auto& t0 = Input::GetTouch(0);
    const auto& t1 = Input::GetTouch(1);
    EXPECT_NE(t0.fingerId, t1.fingerId);
    EXPECT_EQ(t0.phase, TouchPhase::Began);
    // Fractions are scaled to the 320 by 200 window and y is flipped: 0.25 * 320 = 80, (1 - 0.5) *
    // 200 = 100, and a finger at the very top, y = 0, lands at 200.
    EXPECT_FLOAT_EQ(t0.position.x, 80.0f);
    EXPECT_FLOAT_EQ(t0.position.y, 100.0f);
    EXPECT_FLOAT_EQ(t1.position.y, 200.0f);
    Finger(SDL_FINGERUP, 77, 0.25f, 0.5f);
    Poll();
    int ended = 0;
    // Counts over the whole list, so the check doesn't depend on where the lifted finger's touch
    // stands after the Poll.
    for (const auto& t : Input::touches()) ended += t.phase == TouchPhase::Ended;
    EXPECT_EQ(ended, 1);
}

TEST_F(SdlInput, BindingsChangeWhichKeysCount) {
    std::string error;
    // Naming a key for a direction replaces the default ones instead of adding to them, which is
    // why the left arrow gives 0 below and J gives -1.
    ASSERT_TRUE(window->bindings().LoadText("Horizontal.Negative=J\nButton.Fire=K\n", &error)) << error;
    Key(SDLK_LEFT, true);
    Poll();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    Key(SDLK_j, true);
    Key(SDLK_k, true);
    Poll();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    EXPECT_TRUE(Input::GetButtonDown("Fire"));
}

TEST(InputBindings, LoadFromTheSettingsFileAndSaveBack) {
    testing_support::TempDir dir;
    // Must be set before the file is written and loaded, so that both happen in the temporary
    // folder.
    engine::Files::SetPersistentDataPath(dir.path());
    // Covers a comment line and spaces around the comma: those are trimmed, while the space inside
    // "Keypad 8" belongs to the key's name.
    ASSERT_TRUE(engine::Files::WriteAtomic("input.txt", "# mine\nVertical.Positive=I , Keypad 8\nInvertPitch=True\nButton.Pause=Q\n"));
    engine::InputBindings b = engine::InputBindings::Defaults();
    b.LoadGameBindings();
    EXPECT_TRUE(b.invertPitch);
    ASSERT_NE(b.FindAxis("Vertical"), nullptr);
    EXPECT_EQ(b.FindAxis("Vertical")->positive, (std::vector<std::string>{"I", "Keypad 8"}));
    // The file names only the positive side, so the negative side keeps its defaults.
    EXPECT_EQ(b.FindAxis("Vertical")->negative, (std::vector<std::string>{"Down", "S"}));
    EXPECT_EQ(b.buttons["Pause"], (std::vector<std::string>{"Q"}));
    b.invertPitch = false;
    ASSERT_TRUE(b.Save());
    // Loading into a fresh set of defaults shows that Q came from the saved file and not from
    // memory.
    engine::InputBindings again = engine::InputBindings::Defaults();
    again.LoadGameBindings();
    EXPECT_FALSE(again.invertPitch);
    EXPECT_EQ(again.buttons["Pause"], (std::vector<std::string>{"Q"}));
}

TEST(InputBindings, BadLinesAreReportedAndSkipped) {
    engine::InputBindings b = engine::InputBindings::Defaults();
    std::string error;
    // The result is false as soon as some line is bad, yet the good fourth line still takes
    // effect. Reported line numbers start at 1.
    EXPECT_FALSE(b.LoadText("nonsense\nInvertPitch=maybe\nHorizontal.Sideways=X\nButton.Fire=F\n", &error));
    EXPECT_NE(error.find("line 1"), std::string::npos);
    EXPECT_NE(error.find("line 2"), std::string::npos);
    EXPECT_NE(error.find("line 3"), std::string::npos);
    EXPECT_EQ(b.buttons["Fire"], (std::vector<std::string>{"F"}));
}
