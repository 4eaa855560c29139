// The one UTF-8 decoder: every malformed byte is one character, so what Length
// counts is what Backspace (PopBack) removes, one character at a time.
#include "engine/ui/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace engine::ui;

// The length counts characters and not bytes, with one for each byte that isn't part of a valid
// sequence.
struct Case {
    const char* name;
    std::string text;
    size_t length;
};

class Utf8Backspace : public testing::TestWithParam<Case> {};

TEST_P(Utf8Backspace, EachBackspaceRemovesExactlyOneCharacter) {
    const Case& c = GetParam();
    // Only the copy is shortened; the original stays whole for the comparison with Left.
    std::string text = c.text;
    ASSERT_EQ(utf8::Length(text), c.length);
    ASSERT_EQ(utf8::Decode(text).size(), c.length);
    for (size_t left = c.length; left > 0; --left) {
        ASSERT_TRUE(utf8::PopBack(text));
        ASSERT_EQ(utf8::Length(text), left - 1) << "after a Backspace with " << left << " characters";
        // Matching the original's first characters shows that the removal came from the end and
        // left the rest untouched.
        ASSERT_EQ(text, utf8::Left(c.text, left - 1));
    }
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(utf8::PopBack(text));
}

// Valid holds characters of one, two, three and four bytes, so its length is 4.
// CutShortBeforeALetter also gives 4: three bytes of an unfinished sequence count singly, and the
// letter z still counts as itself.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8Backspace,
    testing::Values(Case{"Valid", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 4},
                    Case{"OverlongThenContinuations", "\xE0\x80\x80", 3},
                    Case{"CutShort", "\xE2\x82", 2},
                    Case{"CutShortBeforeALetter", "\xF0\x9F\x98z", 4},
                    Case{"Surrogate", "\xED\xA0\x80", 3},
                    Case{"OverlongSlash", "\xC0\xAF", 2},
                    Case{"AboveTheLastCodePoint", "\xF4\x90\x80\x80", 4},
                    Case{"NeverALead", "\xFF\xFE\x80", 3},
                    Case{"BrokenBetweenLetters", "x\xE6\x97y\xC3", 5}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
