// The load screen's text and the typed load request it stands for.
#include "flow/LoadRequest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the text form of a load request against its typed form, in both directions. The texts in
// kGood are parsed, compared with a built request and formatted back to the same text, while those
// in kBad must be refused with a given error at a given field. Fields are split at '#', and the
// first one picks the destination and so how many must follow.
struct Good {
    const char* text;
    LoadRequest request;
};

const Good kGood[] = {
    {"Hangar", LoadRequest::Hangar()},
    {"0#15#0", LoadRequest::Story(15, 0)},
    {"0#3#2", LoadRequest::Story(3, 2)},
    {"1#4", LoadRequest::Endless(4)},
    {"2#3", LoadRequest::Online(2, 3)},
    {"4#15", LoadRequest::Online(4, 15)},
};

struct Bad {
    const char* text;
    LoadRequestError error;
    // Zero-based index of the offending field. For a missing field it is the index that field
    // would have had, so "0#15" gives 2.
    size_t field;
};

const Bad kBad[] = {
    {"", LoadRequestError::Empty, 0},
    {"Home", LoadRequestError::UnknownDestination, 0},
    {"-2#3", LoadRequestError::UnknownDestination, 0},
    {"0#15", LoadRequestError::MissingField, 2},
    {"2", LoadRequestError::MissingField, 1},
    {"0#x#0", LoadRequestError::NotANumber, 1},
    {"1#", LoadRequestError::NotANumber, 1},
    {"0#15#0#7", LoadRequestError::ExtraField, 3},
    {"Hangar#1", LoadRequestError::ExtraField, 1},
};

} // namespace

TEST(LoadRequest, ParsesEveryDestinationAndFormatsItBack) {
    for (const Good& c : kGood) {
        ParsedLoadRequest p = ParseLoadRequest(std::string_view(c.text));
        ASSERT_TRUE(p.ok()) << c.text << ": " << p.Describe();
        EXPECT_EQ(p.request, c.request) << c.text;
        EXPECT_EQ(FormatLoadRequest(c.request), c.text);
    }
}

TEST(LoadRequest, FieldsAndTextParseAlike) {
    ParsedLoadRequest fromFields = ParseLoadRequest(std::vector<std::string>{"0", "15", "0"});
    ASSERT_TRUE(fromFields.ok());
    EXPECT_EQ(fromFields.request, ParseLoadRequest(std::string_view("0#15#0")).request);
}

// Text that was read as mission 0 or scene 0 before is refused, naming its field.
TEST(LoadRequest, NamesTheErrorAndItsField) {
    for (const Bad& c : kBad) {
        ParsedLoadRequest p = ParseLoadRequest(std::string_view(c.text));
        EXPECT_EQ(p.error, c.error) << '"' << c.text << "\" gave " << LoadRequestErrorName(p.error);
        EXPECT_EQ(p.field, c.field) << '"' << c.text << '"';
    }
    // Describe() counts fields from one, so the index 1 found for "x" reads as field 2.
    EXPECT_EQ(ParseLoadRequest(std::string_view("0#x#0")).Describe(), "field 2: NotANumber");
}
