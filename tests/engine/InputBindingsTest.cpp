// The key and pad bindings: the player's file over the built-in one, lines it
// cannot use named in the log while the rest still hold, and a rebinding that
// keeps the other kind of input and frees the key everywhere else.
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/InputBindings.h"
#include "tests/common/SceneFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Files are named relative to the persistent data path, so pointing it at a temporary directory
// makes "input.txt" in a test refer to a file of its own. The path is set after the base fixture's
// set-up and before the test body writes or loads anything.
class InputBindingsTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Files::SetPersistentDataPath(dir.path());
    }
    testing_support::TempDir dir;
};

TEST_F(InputBindingsTest, GarbageLinesInThePlayersFileAreLoggedOneByOneAndTheRestHolds) {
    ASSERT_TRUE(Files::WriteAtomic("input.txt", "Button.Fire=K\n"
                                                "%%% not a binding\n"
                                                "Vertical.Sideways=X\n"
                                                "Horizontal.Negative=J , Pad Left\n"
                                                "DeadZone=7\n"));
    InputBindings b = InputBindings::Defaults();
    b.LoadGameBindings();
    EXPECT_EQ(b.buttons["Fire"], (std::vector<std::string>{"K"}));
    EXPECT_EQ(b.FindAxis("Horizontal")->negative, (std::vector<std::string>{"J", "Pad Left"}));
    // Lines the file does not name keep the built-in bindings.
    EXPECT_EQ(b.buttons["Missile"], (std::vector<std::string>{"M", "Return", "Pad B"}));
    // The refused 7 is neither stored nor clamped to some positive limit; the value stays
    // negative.
    EXPECT_LT(b.deadZone, 0.0f);
    const struct {
        const char* line;
        const char* text;
    } ignored[] = {{"line 2 ", "%%% not a binding"}, {"line 3 ", "Vertical.Sideways=X"}, {"line 5 ", "DeadZone=7"}};
    for (const auto& i : ignored) {
        const bool logged = std::any_of(logLines.begin(), logLines.end(), [&](const std::string& l) {
            return l.find("input.txt: ") != std::string::npos && l.find(i.line) != std::string::npos &&
                   l.find(i.text) != std::string::npos;
        });
        EXPECT_TRUE(logged) << "no log line names " << i.line << "(" << i.text << ")";
    }
    const auto mentionsFire = std::count_if(logLines.begin(), logLines.end(),
                                            [](const std::string& l) { return l.find("Button.Fire") != std::string::npos; });
    EXPECT_EQ(mentionsFire, 0) << "a good line is not reported";
}

TEST_F(InputBindingsTest, ARebindingReplacesOnlyItsKindAndFreesTheKeyElsewhere) {
    // Fire starts with Space, Left Ctrl, Pad A and Pad RB. Binding K drops the two keyboard names
    // and appends K after the pad names; binding Pad Y does the reverse.
    const struct {
        const char* control;
        const char* name;
        std::vector<std::string> expected;
    } cases[] = {
        {"Button.Fire", "K", {"Pad A", "Pad RB", "K"}},
        {"Button.Fire", "Pad Y", {"Space", "Left Ctrl", "Pad Y"}},
        {"Vertical.Positive", "I", {"I"}},
        // M was the missile's key: it moves, and the missile keeps its pad button.
        {"Button.Bomb", "M", {"Pad X", "M"}},
    };
    for (const auto& c : cases) {
        InputBindings b = InputBindings::Defaults();
        ASSERT_TRUE(b.Rebind(c.control, c.name)) << c.control;
        EXPECT_EQ(*b.Keys(c.control), c.expected) << c.control << " " << c.name;
        // Adds up the name over all buttons and both directions of each axis. A sum of 1 shows
        // that the former holder lost it and that the new one does not list it twice.
        int holders = 0;
        for (const auto& [n, keys] : b.buttons) holders += static_cast<int>(std::count(keys.begin(), keys.end(), c.name));
        for (const auto& a : b.axes)
            holders += static_cast<int>(std::count(a.negative.begin(), a.negative.end(), c.name) +
                                        std::count(a.positive.begin(), a.positive.end(), c.name));
        EXPECT_EQ(holders, 1) << c.name << " drives one control only";
    }
    InputBindings b = InputBindings::Defaults();
    EXPECT_FALSE(b.Rebind("Button.Nothing", "K"));
    EXPECT_FALSE(b.Rebind("Vertical.Sideways", "K"));
    EXPECT_FALSE(b.Rebind("Button.Fire", ""));
}

TEST_F(InputBindingsTest, AppliedBindingsDriveTheNamedButtonsAndAxes) {
    InputBindings b = InputBindings::Defaults();
    b.Rebind("Button.Fire", "K");
    // Input is static, so it is cleared here and again at the end; no held button comes in from
    // another test or leaks out to one.
    Input::Reset();
    b.Apply([](const std::string& k) { return k == "K" || k == "Up"; });
    EXPECT_TRUE(Input::GetButton("Fire"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    // Space was a default key of Fire, so it would still fire had Rebind only added K. Up is no
    // longer held, and a single Apply brings the axis from 1 back to 0.
    b.Apply([](const std::string& k) { return k == "Space"; });
    EXPECT_FALSE(Input::GetButton("Fire")) << "the old key no longer fires";
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
    Input::Reset();
}

} // namespace
