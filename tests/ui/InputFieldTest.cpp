// Text fields: focus by a press, typed text in any script, Backspace removes
// a whole character, the limit holds, Return submits.
#include "engine/ui/InputField.h"
#include "engine/ui/text/Utf8.h"
#include "tests/ui/UiFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;

namespace {

// Types into one text field frame by frame and compares its value, its label and the events it
// raises. SetUp builds the field with a child label and records onChange and onSubmit in members;
// the tests then focus the field by a touch, by Focus() or through a script, and feed it with
// TypeFrame and KeyFrame. Text sent without focus is lost, so focusing has to come first. The last
// test needs no field and checks the UTF-8 helpers directly.
class InputFieldTest : public testing_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        UiRoot* root = MakeRoot();
        field = Add<InputField>(root->gameObject(), "Name");
        field->PinTo({0, 0}, {100, 100});
        field->sizeDelta = {300, 60};
        label = Add<Label>(field->gameObject(), "Text");
        label->Stretch();
        field->textLabel = label;
        field->placeholder = "Your name";
        field->onChange.AddListener([this](const std::string& v) { changes.push_back(v); });
        field->onSubmit.AddListener([this](const std::string& v) { submitted = v; });
        // Runs one frame so the field has its rectangle, x 100 to 400 and y 100 to 160, before a
        // test touches it.
        StepFrames(1);
    }
    void TypeFrame(const std::string& text) {
        Input::BeginFrame();
        Input::AddText(text);
        Loop::Frame(1.0 / 60.0);
    }
    // Runs one frame with the key down and one with it up, so that repeated calls are separate
    // presses: five calls with Backspace remove five characters.
    void KeyFrame(const char* key) {
        Input::BeginFrame();
        Input::SetKey(key, true);
        Loop::Frame(1.0 / 60.0);
        Input::BeginFrame();
        Input::SetKey(key, false);
        Loop::Frame(1.0 / 60.0);
    }
    InputField* field = nullptr;
    Label* label = nullptr;
    // Holds the full value after each change, in order, not just the typed piece.
    std::vector<std::string> changes;
    std::string submitted;
};

TEST_F(InputFieldTest, APressFocusesAndAPressElsewhereEndsEditing) {
    EXPECT_FALSE(field->focused());
    EXPECT_FALSE(UiSystem::WantsTextInput());
    Touch({150, 130}, TouchPhase::Began);
    Touch({150, 130}, TouchPhase::Ended);
    EXPECT_TRUE(field->focused());
    EXPECT_TRUE(UiSystem::WantsTextInput());
    // Text typed while unfocused goes nowhere; focused, it lands in the field.
    TypeFrame("Ace");
    EXPECT_EQ(field->value, "Ace");
    Touch({900, 600}, TouchPhase::Began);
    Touch({900, 600}, TouchPhase::Ended);
    EXPECT_FALSE(field->focused());
    TypeFrame("xyz");
    EXPECT_EQ(field->value, "Ace");
}

TEST_F(InputFieldTest, NonLatinTextAndBackspaceRemovesWholeCharacters) {
    field->Focus();
    TypeFrame("Пилот");
    TypeFrame(" 飞行员");
    TypeFrame(" خلبان");
    EXPECT_EQ(field->value, "Пилот 飞行员 خلبان");
    // Five Cyrillic letters, a space, three ideographs, a space and five Arabic letters make 15
    // characters, though far more bytes.
    EXPECT_EQ(utf8::Length(field->value), 15u);
    KeyFrame("Backspace"); // one two-byte Arabic letter
    EXPECT_EQ(field->value, "Пилот 飞行员 خلبا");
    for (int i = 0; i < 5; ++i) KeyFrame("Backspace"); // "خلبا" and the space
    EXPECT_EQ(field->value, "Пилот 飞行员");
    KeyFrame("Backspace"); // a three-byte ideograph
    EXPECT_EQ(field->value, "Пилот 飞行");
    // The value is always whole UTF-8: no broken sequence is ever left behind.
    for (char32_t cp : utf8::Decode(field->value)) EXPECT_NE(cp, 0xFFFDu);
    EXPECT_EQ(changes.back(), "Пилот 飞行");
    while (!field->value.empty()) KeyFrame("Backspace");
    // One Backspace more than there are characters: on an empty field it has to do nothing.
    KeyFrame("Backspace");
    EXPECT_EQ(label->text, "Your name"); // the placeholder shows again
}

TEST_F(InputFieldTest, TheLimitCountsCharactersAndControlCharactersAreDropped) {
    field->characterLimit = 5;
    field->Focus();
    TypeFrame("ab\tc\nd");
    // The tab and the line feed are dropped without using up the limit, so four of five places are
    // taken and the next text has room for one ideograph.
    EXPECT_EQ(field->value, "abcd");
    TypeFrame("日本語");
    EXPECT_EQ(field->value, "abcd日");
    EXPECT_EQ(utf8::Length(field->value), 5u);
    // A broken byte sequence arrives as replacement characters (one a byte), never as raw bytes.
    field->SetValue("");
    // The literal is split because "\x97b" would be read as one longer hex escape. E6 opens a
    // three-byte sequence that b cuts short, so E6 and 97 each become U+FFFD.
    TypeFrame(std::string("a\xE6\x97") + "b");
    EXPECT_EQ(utf8::Decode(field->value), std::u32string(U"a\uFFFD\uFFFDb"));
}

TEST_F(InputFieldTest, ReturnSubmitsAndTheDisplayFilterShapesTheLabel) {
    field->displayFilter = [](const std::string& v) { return "[" + v + "]"; };
    field->Focus();
    TypeFrame("Nasir");
    StepFrames(1);
    EXPECT_EQ(label->text, "[Nasir]");
    KeyFrame("Return");
    // The filter changes what the label shows; value and the submitted text stay without the
    // brackets.
    EXPECT_EQ(submitted, "Nasir");
    EXPECT_FALSE(field->focused());
}

TEST_F(InputFieldTest, TheTypeScriptCommandTypesIntoAFieldByPath) {
    std::string error;
    ASSERT_TRUE(Script::Load("0.05 type Root/Name Maverick One\n", error)) << error;
    Script::Install();
    StepSeconds(0.1);
    EXPECT_EQ(field->value, "Maverick One");
    // The type command focused the field itself, as nothing here pressed it or called Focus().
    EXPECT_TRUE(field->focused());
    Script::Clear();
}

TEST(Utf8, DecodesEncodesAndPopsWholeCodePoints) {
    // One character each of one, two, three and four bytes, so Length has to count 4 and not 10.
    std::string s = "aé€😀";
    EXPECT_EQ(utf8::Length(s), 4u);
    EXPECT_EQ(utf8::Encode(utf8::Decode(s)), s);
    EXPECT_TRUE(utf8::PopBack(s));
    EXPECT_EQ(s, "aé€");
    EXPECT_EQ(utf8::Left("aé€", 2), "aé");
    std::string broken = "x\xC3";
    // A lone lead byte counts as one character, so PopBack removes just that byte and keeps the x.
    EXPECT_TRUE(utf8::PopBack(broken));
    EXPECT_EQ(broken, "x");
    // A cut-off sequence gives one U+FFFD for each byte, and a stray continuation byte gives one
    // without swallowing the z after it.
    EXPECT_EQ(utf8::Decode("\xF0\x9F"), std::u32string(U"\uFFFD\uFFFD"));
    EXPECT_EQ(utf8::Decode("\x80z"), std::u32string(U"\uFFFDz"));
}

} // namespace
