/*
 * Pins the conversion to UTF-8 with a table of byte strings and their expected text, then with a
 * JSON value that holds bad bytes in a string, an array and a key. Each table case is also
 * converted twice, because converted text must pass through unchanged. The JSON test first proves
 * that its input makes dump throw, so the later success is due to the conversion.
 */
#include "DisplayText.h"

#include <gtest/gtest.h>

#include <string>

namespace sim {
namespace {

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct DisplayCase {
    const char* name;
    std::string bytes;
    std::string shown;  // UTF-8
};

class DisplayTextCases : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayTextCases, ShowsBytesAsUtf8) {
    const DisplayCase& c = GetParam();
    EXPECT_EQ(DisplayText(c.bytes), c.shown);
    EXPECT_EQ(DisplayText(DisplayText(c.bytes)), c.shown) << "converting twice changes nothing";
}

// A literal is split after a hex escape when the next character is itself a hex digit: "\xA9e"
// would be read as one escape. Refused sequences come out byte by byte. The surrogate ED A0 80
// gives U+00ED, U+00A0 and U+20AC; the cut E2 82 gives U+00E2 and U+201A.
INSTANTIATE_TEST_SUITE_P(Texts, DisplayTextCases,
                         ::testing::Values(DisplayCase{"Ascii", "DemoSat_2 (x)", "DemoSat_2 (x)"},
                                           DisplayCase{"Utf8KeptAsItStands",
                                                       "Fus\xC3\xA9"
                                                       "e \xE2\x80\x93 \xF0\x9F\x9A\x80",
                                                       "Fus\xC3\xA9"
                                                       "e \xE2\x80\x93 \xF0\x9F\x9A\x80"},
                                           DisplayCase{"Windows1252Letter",
                                                       "Fus\xE9"
                                                       "e",
                                                       "Fus\xC3\xA9"
                                                       "e"},
                                           DisplayCase{"Windows1252Punctuation", "a \x96 b \x80 \x93q\x94",
                                                       "a \xE2\x80\x93 b \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D"},
                                           DisplayCase{"UndefinedBytesAsControls", "\x81\x9D", "\xC2\x81\xC2\x9D"},
                                           DisplayCase{"MixedInOneText", "\xC3\xA9\xE9", "\xC3\xA9\xC3\xA9"},
                                           DisplayCase{"OverlongFormIsNotUtf8", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
                                           DisplayCase{"SurrogateIsNotUtf8", "\xED\xA0\x80",
                                                       "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
                                           DisplayCase{"CutSequenceAtTheEnd", "x\xE2\x82", "x\xC3\xA2\xE2\x80\x9A"},
                                           DisplayCase{"PastTheLastCodePoint", "\xF4\x90\x80\x80",
                                                       "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(DisplayText, JsonStringsAndKeysBecomeUtf8SoThatDumpCannotFail) {
    // A brace list made up only of pairs that start with a string becomes an object, otherwise an
    // array. So "repeats" holds an object whose key has the bad byte, and "list" an array.
    nlohmann::json value = {{"name",
                             "Fus\xE9"
                             "e"},
                            {"list", {"\x96", 1, nullptr}},
                            {"repeats", {{"mesh 'Caf\xE9' not found", 2}}}};
    // dump is strict by default and throws on a string that is not UTF-8.
    EXPECT_THROW((void)value.dump(), nlohmann::json::type_error);
    MakeDisplayable(value);
    EXPECT_EQ(value["name"],
              "Fus\xC3\xA9"
              "e");
    EXPECT_EQ(value["list"][0], "\xE2\x80\x93");
    EXPECT_EQ(value["list"][1], 1);
    // Looked up by the converted key; had the key kept its old bytes, this would insert a null,
    // which does not equal 2.
    EXPECT_EQ(value["repeats"]["mesh 'Caf\xC3\xA9' not found"], 2);
    EXPECT_NO_THROW((void)value.dump());
}

}  // namespace
}  // namespace sim
