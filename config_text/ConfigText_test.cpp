/*
 * Pins down how the shared text conversions treat good, partial and unusable input. The vector
 * cases run from a table through one parameterised test; pairs, numbers, field copies and the
 * folder prefix have tests of their own. Outputs start from values no case expects, which shows
 * that a failed read overwrites them with zeros instead of leaving them alone.
 */
#include "ConfigText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// One row of the table; expected is compared even when read is false, so failing rows must give
// zeros.
struct VectorCase {
    const char* name;
    const char* text;
    bool read;
    VECTOR3 expected;
};

class VectorText : public testing::TestWithParam<VectorCase> {};

TEST_P(VectorText, ReadsAllThreeOrNothing) {
    const VectorCase& c = GetParam();
    // Nines appear in no expected result, so an untouched component fails the comparison.
    VECTOR3 v{9, 9, 9};
    EXPECT_EQ(config_text::ParseVector(c.text, v), c.read);
    EXPECT_DOUBLE_EQ(v.x, c.expected.x);
    EXPECT_DOUBLE_EQ(v.y, c.expected.y);
    EXPECT_DOUBLE_EQ(v.z, c.expected.z);
}

// A blank after a comma passes because %lf skips leading blanks, while the comma in the format
// must match at once. The nan and inf rows do convert, and are then refused by the finiteness
// check.
INSTANTIATE_TEST_SUITE_P(Cases, VectorText,
                         testing::Values(VectorCase{"Plain", "(0,-0.1,0)", true, {0, -0.1, 0}},
                                         VectorCase{"BlanksAfterCommas", "( 1, 2, 3)", true, {1, 2, 3}},
                                         VectorCase{"ClosingParenthesisMissing", "(1,2,3", true, {1, 2, 3}},
                                         VectorCase{"Exponent", "(1e3,-2.5E-1,+4)", true, {1000, -0.25, 4}},
                                         VectorCase{"TwoNumbers", "(1,2)", false, {0, 0, 0}},
                                         VectorCase{"NoParenthesis", "1,2,3", false, {0, 0, 0}},
                                         VectorCase{"BlankBeforeComma", "(1 ,2,3)", false, {0, 0, 0}},
                                         VectorCase{"Empty", "", false, {0, 0, 0}},
                                         VectorCase{"NotANumber", "(nan,1,2)", false, {0, 0, 0}},
                                         VectorCase{"Infinite", "(1,inf,2)", false, {0, 0, 0}},
                                         VectorCase{"Null", nullptr, false, {0, 0, 0}}),
                         [](const testing::TestParamInfo<VectorCase>& testCase) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits or underscores.
                             return std::string(testCase.param.name);
                         });

TEST(PairText, ReadsBothOrNeither) {
    double a = 7, b = 7;
    EXPECT_TRUE(config_text::ParsePair("(10, 0.5)", a, b));
    EXPECT_DOUBLE_EQ(a, 10);
    EXPECT_DOUBLE_EQ(b, 0.5);
    // The 10 converts, yet the first output must be 0 as well: no half-read pair gets out.
    EXPECT_FALSE(config_text::ParsePair("(10)", a, b));
    EXPECT_DOUBLE_EQ(a, 0);
    EXPECT_DOUBLE_EQ(b, 0);
}

TEST(NumberText, LeadingNumberOrZero) {
    EXPECT_DOUBLE_EQ(config_text::ParseNumber("  2500.5 m/s"), 2500.5);
    EXPECT_DOUBLE_EQ(config_text::ParseNumber("abc"), 0);
    EXPECT_DOUBLE_EQ(config_text::ParseNumber("nan"), 0);
    EXPECT_DOUBLE_EQ(config_text::ParseNumber("-inf"), 0);
    // Too large for a double, so strtod returns infinity, which counts as 0.
    EXPECT_DOUBLE_EQ(config_text::ParseNumber("1e999"), 0);
    EXPECT_EQ(config_text::ParseInteger(" -12x"), -12);
    // Clamped to the largest int instead of wrapping round.
    EXPECT_EQ(config_text::ParseInteger("99999999999999"), 2147483647);
    EXPECT_EQ(config_text::ParseInteger(""), 0);
}

TEST(CopyField, CutsAndTerminates) {
    // Four bytes hold three characters and the terminator.
    char field[4];
    config_text::CopyField(field, sizeof field, "abcdef");
    EXPECT_STREQ(field, "abc");
    config_text::CopyField(field, sizeof field, nullptr);
    EXPECT_STREQ(field, "");
}

TEST(HostFolderPrefix, KeepsTheLastSeparator) {
    char folder[256];
    const std::size_t n = config_text::HostFolderPrefix(folder, sizeof folder);
    // Must stop the test on failure, since folder[n - 1] below would index before the array when n
    // is 0.
    ASSERT_GT(n, 0u);
    EXPECT_EQ(std::strlen(folder), n);
    const char last = folder[n - 1];
    EXPECT_TRUE(last == '/' || last == '\\');
    // Far shorter than a usual program path, so the prefix has to be cut to at most three
    // characters.
    char tiny[4];
    config_text::HostFolderPrefix(tiny, sizeof tiny);
    EXPECT_LT(std::strlen(tiny), sizeof tiny);
}

}  // namespace
