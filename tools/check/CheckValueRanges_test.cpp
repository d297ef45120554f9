// padsim check on values that read as numbers but that the module's
// arithmetic cannot take, and on staging figures that come out not finite:
// each an error at its line (or of the file), and a check that ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "check/CheckRun.h"
#include "test_support/ScratchFolder.h"

namespace padsim::check {
namespace {

namespace fs = std::filesystem;

// A valid stage with one line changed, given as key=value. Stage("EmptyMass=-1000") replaces the
// line EmptyMass=9000, a key the stage lacks is added at the end, and no argument gives the stage
// as it is.
std::string Stage(const std::string& changed = {}) {
    std::string text =
        "[STAGE_1]\nMESHNAME=Demo\\DemoStage1\nHEIGHT=24\nDIAMETER=3.6\nThrust=1500000\n"
        "FuelMass=120000\nEmptyMass=9000\nBurnTime=232\n";
    if (changed.empty()) return text;
    const std::string key = changed.substr(0, changed.find('=') + 1);
    // The newline in front ties the match to the start of a line, so that a key such as Mass=
    // would not match inside FuelMass=.
    const std::size_t at = text.find("\n" + key);
    if (at == std::string::npos) return text + changed + "\n";
    // Starts past the newline found above, or the search would return that same one. The newline
    // that ends the old line is kept, as the last substr begins with it.
    const std::size_t end = text.find('\n', at + 1);
    return text.substr(0, at + 1) + changed + text.substr(end);
}

// Leaves out DIAMETER and BurnDelay and ends with a newline, so a case can append either one to
// this section.
const std::string booster =
    "[BOOSTER_1]\nN=2\nMESHNAME=Demo\\DemoBooster\nTHRUST=400000\nFuelMass=10000\n"
    "EmptyMass=1000\nBurnTime=50\n";

// A case passes when at least one error has exactly the expected line and contains saying. The
// line is worked out from the text, so a case can change without any numbers to update.
struct RangeCase {
    const char* name;
    const char* file;  // below the host folder
    std::string text;
    const char* lineHolding;  // null: a finding of the file as a whole
    const char* saying;
};

TEST(CheckValueRanges, ValuesTheModuleCannotTakeAreErrorsAtTheirLine) {
    const char* launcher = "Config/Multistage/Case.ini";
    const char* spacecraft = "Config/Spacecraft/Case.ini";
    const std::string craft = "[CONFIG]\nMESHNAME=DemoCube\nSIZE=2\nEMPTY_MASS=100\n";
    // lineHolding must begin a line after the first, and the first match counts. The booster case
    // therefore spells out DIAMETER=1e308, since DIAMETER alone would find the stage's own line
    // above it.
    const RangeCase cases[] = {
        {"negative stage empty mass", launcher, Stage("EmptyMass=-1000"), "EmptyMass", "expected 0 or more"},
        {"negative stage thrust", launcher, Stage("Thrust=-1500000"), "Thrust", "a negative thrust"},
        {"negative stage height", launcher, Stage("HEIGHT=-24"), "HEIGHT", "expected 0 to 1e+06 m"},
        {"huge booster diameter", launcher, Stage() + booster + "DIAMETER=1e308\n", "DIAMETER=1e308",
         "makes its drag and inertia overflow"},
        {"huge height", launcher, Stage("HEIGHT=2147483648"), "HEIGHT", "expected 0 to 1e+06 m"},
        {"negative payload mass", launcher, Stage() + "[PAYLOAD_1]\nMESHNAME=Demo\\DemoSat\nMASS=-5\n", "MASS",
         "a negative mass"},
        {"burn-out mass below 0", launcher, Stage("EmptyMass=-200000"), nullptr, "kg at the burn-out of stage 1"},
        {"burn delay past the times' resolution", launcher, Stage() + booster + "BurnDelay=1e17\n", nullptr,
         "the staging's times stop advancing at booster group 1 (1e+17 s after lift-off)"},
        {"spacecraft size 0", spacecraft, "[CONFIG]\nMESHNAME=DemoCube\nSIZE=0\nEMPTY_MASS=100\n", "SIZE",
         "expected a value above 0"},
        {"spacecraft negative empty mass", spacecraft, "[CONFIG]\nMESHNAME=DemoCube\nSIZE=2\nEMPTY_MASS=-100\n",
         "EMPTY_MASS", "expected 0 or more"},
        {"spacecraft negative thrust", spacecraft, craft + "MAIN_THRUST=-10\n", "MAIN_THRUST", "a negative thrust"},
        {"spacecraft moment of inertia 0", spacecraft, craft + "PMI=(1,0,1)\n", "PMI",
         "expected three moments above 0"},
        {"sequence of 0 s", spacecraft, craft + "[ANIM_SEQ_0]\nKEY=G\nDURATION=0\n", "DURATION",
         "runs the sequence at once"},
        {"sequence of -3 s", spacecraft, craft + "[ANIM_SEQ_0]\nKEY=G\nDURATION=-3\n", "DURATION",
         "expected a value above 0"},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::ScratchFolder host;
        // Every case has a fresh host folder. The example meshes are linked into it so that the
        // mesh names in the cases can be found there.
        fs::create_directory_symlink(PADSIM_EXAMPLES_DIR "/Meshes", host.path() / "Meshes");
        const std::string file = host.Write(c.file, c.text);
        CheckResult result;
        std::string error;
        // A value out of range is a finding and not a refusal, so the check itself must still
        // return true.
        ASSERT_TRUE(RunCheck(file, host.path().string(), result, error)) << error;
        int line = 0;
        if (c.lineHolding != nullptr) {
            const std::size_t at = c.text.find(std::string("\n") + c.lineHolding);
            ASSERT_NE(at, std::string::npos);
            // at is the newline that ends the line before, and count stops short of it, hence the
            // 2. For HEIGHT on the third line of the stage, one newline comes before at, and 2 + 1
            // gives 3.
            line = 2 + static_cast<int>(std::count(c.text.begin(), c.text.begin() + at, '\n'));
        }
        std::string listed;
        bool found = false;
        // Other findings are allowed beside the expected one. All are gathered in listed, so that
        // a failure shows what the check said instead.
        for (const Finding& f : result.findings) {
            listed += std::to_string(f.line) + " " + SeverityName(f.severity) + ": " + f.text + "\n";
            found = found ||
                    (f.line == line && f.severity == Severity::Error && f.text.find(c.saying) != std::string::npos);
        }
        EXPECT_TRUE(found) << "expected an error at line " << line << ": " << c.saying << "\ngot:\n" << listed;
    }
}

// The counterpart of the cases above: limits set too tight would show up here as errors in files
// meant to be good. Warnings are not counted against them.
TEST(CheckValueRanges, TheExamplesHoldNone) {
    for (const char* file :
         {"Config/Multistage/Demo.ini", "Config/Multistage/Pathfinder.ini", "Config/Multistage/Tiny.ini"}) {
        CheckResult result;
        std::string error;
        ASSERT_TRUE(RunCheck(std::string(PADSIM_EXAMPLES_DIR "/") + file, PADSIM_EXAMPLES_DIR, result, error)) << error;
        EXPECT_EQ(result.errors, 0) << file;
    }
}

}  // namespace
}  // namespace padsim::check
