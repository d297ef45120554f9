/*
 * Checks how the registry reads scenario lines and which entries it accepts. A table sends single
 * lines to a fresh registry with three of the tower's variables and compares the answer and the
 * variables afterwards. Separate tests cover repeated lines, null input, keys that begin one
 * another, key length, a full registry and clearing. Writing of lines is not exercised here.
 */
#include "scenario/SaveVarRegistry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace talvane {
namespace {

// The tower's own table, enough to show every reading rule.
struct Registered {
    std::int32_t viz1Status = 3;
    double viz1Position = 1.0;
    std::int32_t mach1Status = 3;
    SaveVarRegistry registry;

    // The registry keeps pointers to this object's own fields, so a copy would still write into
    // the original; each test builds its own.
    Registered() {
        registry.RegisterInt("Viz1_STATUS", &viz1Status);
        registry.RegisterDouble("Viz1_PROC", &viz1Position);
        registry.RegisterInt("Mach1_STATUS", &mach1Status);
    }
};

struct LineCase {
    std::string name;
    std::string line;
    // What LoadLine returns: 1 when the registry takes the line, 0 when it leaves it.
    int taken;
    std::int32_t viz1Status;  // expected afterwards; set-up value 3
    double viz1Position;      // set-up value 1
};

// Names the case in failure output.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class RegistryLine : public testing::TestWithParam<LineCase> {};

TEST_P(RegistryLine, ReadsByKeyPrefix) {
    const LineCase& c = GetParam();
    Registered r;
    // Digits lie behind the line's end: a reader that runs past it shows.
    std::string buffer = c.line;
    // The added null ends the line and the 9 lies behind it. For the bare key "Viz1_PROC", a
    // reader that skipped the null as a separator would find 9 where 0 is expected.
    buffer += '\0';
    buffer += "9";
    EXPECT_EQ(r.registry.LoadLine(buffer.data()), c.taken);
    EXPECT_EQ(r.viz1Status, c.viz1Status);
    EXPECT_EQ(r.viz1Position, c.viz1Position);
    // No line in the table names this variable, so a change would mean that the wrong entry
    // matched.
    EXPECT_EQ(r.mach1Status, 3);
}

// One character after the key is dropped whatever it is: "Viz1_STATUS12" loses the 1 and reads 2,
// and "Viz1_STATUSX 2" loses the X. Lines that are not taken, and SAVEVAR lines, must leave the
// set-up values 3 and 1.0 alone.
INSTANTIATE_TEST_SUITE_P(Lines, RegistryLine,
                         testing::Values(LineCase{"Integer", "Viz1_STATUS 1", 1, 1, 1.0},
                                         LineCase{"Double", "Viz1_PROC 0.37", 1, 3, 0.37},
                                         LineCase{"KeyInCapitals", "VIZ1_STATUS 1", 1, 1, 1.0},
                                         LineCase{"KeyInSmallLetters", "viz1_proc 0.5", 1, 3, 0.5},
                                         LineCase{"CharacterAfterKeyIsSkippedUnseen", "Viz1_STATUSX 2", 1, 2, 1.0},
                                         LineCase{"DigitAfterKeyIsSkippedToo", "Viz1_STATUS12", 1, 2, 1.0},
                                         LineCase{"KeyAloneReadsZero", "Viz1_PROC", 1, 3, 0.0},
                                         LineCase{"KeyAndSeparatorAloneReadZero", "Viz1_STATUS ", 1, 0, 1.0},
                                         LineCase{"MalformedValueReadsZero", "Viz1_PROC abc", 1, 3, 0.0},
                                         LineCase{"BlanksBeforeTheValue", "Viz1_STATUS    -7", 1, -7, 1.0},
                                         LineCase{"StatusOutsideTheCodesIsKept", "Viz1_STATUS 42", 1, 42, 1.0},
                                         LineCase{"PositionBeyondOneIsKept", "Viz1_PROC 1.5", 1, 3, 1.5},
                                         LineCase{"NotANumberReadsZero", "Viz1_PROC nan", 1, 3, 0.0},
                                         LineCase{"IntegerStopsAtTheFraction", "Viz1_STATUS 2.9", 1, 2, 1.0},
                                         LineCase{"ShorterThanTheKeyIsNotTaken", "Viz1_STAT 1", 0, 3, 1.0},
                                         LineCase{"KeyInsideTheLineIsNotTaken", " Viz1_STATUS 1", 0, 3, 1.0},
                                         LineCase{"OtherKeyGoesToTheHost", "STATUS Landed Earth", 0, 3, 1.0},
                                         LineCase{"EmptyLine", "", 0, 3, 1.0},
                                         LineCase{"SavevarInCapitalsIsTaken", "SAVEVAR_3 12", 1, 3, 1.0},
                                         LineCase{"SavevarInSmallLettersIsTaken", "savevar", 1, 3, 1.0},
                                         LineCase{"SixLettersOfSavevarAreNot", "SAVEVA 1", 0, 3, 1.0}),
                         [](const testing::TestParamInfo<LineCase>& testCase) { return testCase.param.name; });

// A matching line overwrites the variable at once and nothing marks an entry as already read; the
// key's case makes no difference.
TEST(Registry, LaterLineWins) {
    Registered r;
    r.registry.LoadLine("Viz1_STATUS 1");
    r.registry.LoadLine("viz1_status 2");
    EXPECT_EQ(r.viz1Status, 2);
}

TEST(Registry, NullLineIsNotTaken) {
    Registered r;
    EXPECT_EQ(r.registry.LoadLine(nullptr), 0);
}

// The search follows registration order and not the longest match, so a short key registered first
// also takes the lines of a longer key that begins with it.
TEST(Registry, FirstRegisteredKeyThatPrefixesTheLineWins) {
    std::int32_t shortKey = -1, longKey = -1;
    SaveVarRegistry registry;
    registry.RegisterInt("ARM1", &shortKey);
    registry.RegisterInt("ARM1_LONG", &longKey);
    EXPECT_EQ(registry.LoadLine("ARM1_LONG 5"), 1);
    EXPECT_EQ(shortKey, 0) << "'_LONG 5' after the skipped '_' reads no number";
    EXPECT_EQ(longKey, -1);
}

// The long key has 18 characters and loses its last three to the limit of 15. Refused entries use
// no slot, so the six calls leave a count of 2.
TEST(Registry, KeyLengthRules) {
    std::int32_t a = 0, b = 0, c = 0;
    SaveVarRegistry registry;
    registry.RegisterInt("ABC", &a);                 // too short: refused
    registry.RegisterInt("ABCD", &b);                // shortest accepted
    registry.RegisterInt("LONGKEY_ABCDEFGHIJ", &c);  // kept as LONGKEY_ABCDEFG
    registry.RegisterInt(nullptr, &a);
    registry.RegisterInt("NOVARIABLE", nullptr);
    registry.RegisterDouble("NOVARIABLE", nullptr);
    EXPECT_EQ(registry.Count(), 2);

    EXPECT_EQ(registry.LoadLine("ABC 1"), 0);
    EXPECT_EQ(registry.LoadLine("ABCD 4"), 1);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(registry.LoadLine("LONGKEY_ABCDEFG 7"), 1);
    EXPECT_EQ(c, 7);
    // The line's own text after the cut key: 'H' is skipped, "IJ 9" reads 0.
    EXPECT_EQ(registry.LoadLine("LONGKEY_ABCDEFGHIJ 9"), 1);
    EXPECT_EQ(c, 0);
}

TEST(Registry, FullRegistryIgnoresFurtherEntries) {
    // One element more than the registry holds, so that the refused last call also passes a valid
    // address.
    static std::int32_t values[SaveVarRegistry::Capacity + 1];
    SaveVarRegistry registry;
    char key[16];
    // The loop runs 1001 times. Its keys have five characters each, enough to be accepted, and
    // being equally long and distinct, none begins another.
    for (int i = 0; i <= SaveVarRegistry::Capacity; ++i) {
        std::snprintf(key, sizeof(key), "K%04d", i);
        registry.RegisterInt(key, &values[i]);
    }
    EXPECT_EQ(registry.Count(), SaveVarRegistry::Capacity);
    // K0999 is the thousandth and last entry accepted; K1000 came one too late.
    EXPECT_EQ(registry.LoadLine("K0999 5"), 1);
    EXPECT_EQ(registry.LoadLine("K1000 5"), 0);
}

TEST(Registry, ClearForgetsEveryEntry) {
    Registered r;
    r.registry.Clear();
    EXPECT_EQ(r.registry.Count(), 0);
    EXPECT_EQ(r.registry.LoadLine("Viz1_STATUS 1"), 0);
    // The SAVEVAR test runs before the entries are searched, so even an empty registry takes this
    // line.
    EXPECT_EQ(r.registry.LoadLine("SAVEVAR 1"), 1);
}

}  // namespace
}  // namespace talvane
