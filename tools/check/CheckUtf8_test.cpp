// padsim check on files written in Windows-1252: every path of --json
// (launcher, spacecraft, guidance, scenario) prints JSON that reads, and
// every output, text and standard error included, is UTF-8 with the names
// converted rather than dropped.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "padsim/DisplayText.h"
#include "test_support/HostFolder.h"
#include "test_support/PadsimCommand.h"

namespace padsim::check {
namespace {

using test_support::Padsim;

// "Fusée" in one byte per letter, and as UTF-8.
const std::string fusee1252 =
    "Fus\xE9"
    "e";
// Both constants are split before the last letter because a hex escape takes in every hex digit
// after it, and e is one: written together, \xA9e would be a single escape too large for a char.
const std::string fuseeUtf8 =
    "Fus\xC3\xA9"
    "e";

// Relies on DisplayText giving back UTF-8 text unchanged and altering any other bytes.
bool IsUtf8(const std::string& text) { return sim::DisplayText(text) == text; }

// A complete stage for the cases whose odd name sits elsewhere. It ends with a newline, so a case
// can append either another key of STAGE_1 or a new section.
const std::string stage =
    "[STAGE_1]\nMESHNAME=Demo\\DemoStage1\nHEIGHT=24\nDIAMETER=3.6\nThrust=1500000\n"
    "FuelMass=120000\nEmptyMass=9000\nBurnTime=232\n";

// Each case puts the same Windows-1252 name in a different place, then runs the command twice,
// with --json and without. Looking for the converted name as well as for valid UTF-8 matters,
// since output that dropped the name would pass the second test alone.
TEST(CheckUtf8, Windows1252BytesReachEveryOutputAsUtf8) {
    test_support::HostFolder host;
    for (const char* linked : {"Meshes", "Textures"}) host.LinkFromExamples(linked);
    host.CopyFromExamples("Config/Spacecraft");  // written to below
    host.CopyFromExamples("Config/Vessels");
    // The class name is plain ASCII and only its Module value is not, so the last case's scenario
    // meets the odd bytes through the class file alone.
    host.WriteClass("Odd", "Module = " + fusee1252 + "\n");
    const struct {
        const char* name;
        std::string file, text;
    } cases[] = {
        {"a launcher's mesh name", "Config/Multistage/A.ini",
         "[STAGE_1]\nMESHNAME=Demo\\" + fusee1252 + "\nThrust=1\nFuelMass=1\nBurnTime=1\n"},
        {"a launcher part's class", "Config/Multistage/B.ini",
         stage + "[PAYLOAD_1]\nMESHNAME=Demo\\DemoSat\nMODULE=" + fusee1252 + "\n"},
        {"a launcher key", "Config/Multistage/C.ini", stage + fusee1252 + "=1\n"},
        {"a spacecraft's mesh name", "Config/Spacecraft/D.ini",
         "[CONFIG]\nMESHNAME=" + fusee1252 + "\nSIZE=2\nEMPTY_MASS=10\n"},
        {"a guidance command word", "Config/Multistage/G.txt", "0=engine(0,100,3)\n5=" + fusee1252 + "(1)\n"},
        {"a scenario's class name", "Scenarios/S.scn",
         "BEGIN_SHIPS\nA:" + fusee1252 + "\n  STATUS Landed Earth\n  POS -80 28\nEND\nEND_SHIPS\n"},
        {"a class file's module", "Scenarios/T.scn",
         "BEGIN_SHIPS\nA:Odd\n  STATUS Landed Earth\n  POS -80 28\nEND\nEND_SHIPS\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = host.Write(c.file, c.text);
        const auto json = Padsim({"check", "--json", file, "--root", host.root()});
        EXPECT_TRUE(IsUtf8(json.out)) << json.out;
        EXPECT_TRUE(IsUtf8(json.err)) << json.err;
        // With exceptions turned off, bad JSON gives a discarded value, and the assertion below
        // can show the output that failed.
        const nlohmann::json parsed = nlohmann::json::parse(json.out, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << json.out << json.err;
        EXPECT_NE(parsed.dump().find(fuseeUtf8), std::string::npos) << "the name converted, not dropped: " << json.out;
        const auto text = Padsim({"check", file, "--root", host.root()});
        EXPECT_TRUE(IsUtf8(text.out)) << text.out;
        EXPECT_TRUE(IsUtf8(text.err)) << text.err;
        EXPECT_NE(text.out.find(fuseeUtf8), std::string::npos) << text.out;
    }
}

TEST(CheckUtf8, AFileThatCannotBeCheckedIsNamedInUtf8) {
    test_support::HostFolder host;
    // The file is never written, so the command fails and its message has to carry the odd bytes
    // of the path itself.
    const auto r = Padsim({"check", host / ("Config/Multistage/" + fusee1252 + ".ini")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(IsUtf8(r.err)) << r.err;
    EXPECT_NE(r.err.find(fuseeUtf8), std::string::npos) << r.err;
}

}  // namespace
}  // namespace padsim::check
