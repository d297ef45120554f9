// padsim check on a launcher standing on its pad: which way its pitch-over
// tilts it, where its roll programme turns it, the inclination that
// reaches, and a warning when the tilt leans it away from its heading.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "test_support/HostFolder.h"
#include "test_support/PadsimCommand.h"

namespace padsim {
namespace {

using test_support::Padsim;

// The demo launcher on a pad of the case's, flying the demo's guidance
// with the case's roll programme.
class Pad : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* entry :
             {"Meshes", "Textures", "Config/Vessels", "Config/Spacecraft", "Config/Multistage/Demo.ini"}) {
            host.CopyFromExamples(entry);
        }
    }

    std::string Scenario(double latitude, double heading, const std::string& roll, bool withGuidance = true) {
        host.Write("Config/Multistage/Pad.txt",
                   "0=engine(0,100,3)\n6=" + roll + "\n20=pitch(85,40,100)\n120=target(300)\n580=jettison()\n");
        char pad[96];
        std::snprintf(pad, sizeof pad, "  POS 10.0 %.2f\n  HEADING %.2f\n", latitude, heading);
        return host.WriteScenario("Pad.scn", std::string("BEGIN_SHIPS\nL:Multistage\n  STATUS Landed Earth\n") + pad +
                                                 "  CONFIG_FILE Config\\Multistage\\Demo.ini\n" +
                                                 (withGuidance ? "  GUIDANCE_FILE Config\\Multistage\\Pad.txt\n" : "") +
                                                 "END\nEND_SHIPS\n");
    }

    test_support::HostFolder host;
};

struct PadCase {
    const char* name;
    double latitude, heading;  // deg
    const char* roll;
    const char* tilt;         // "toward 90.0 deg"
    const char* inclination;  // "inclination of about 28.5 deg"
    const char* least;        // "no heading reaches less than 28.5 deg"
    const char* warning;      // empty: none
};

TEST_F(Pad, SaysWhereThePitchOverTiltsItAndWhatInclinationItsHeadingReaches) {
    const PadCase cases[] = {
        // Due east gives the pad's latitude.
        {"the demo at Cape Canaveral", 28.5, 270, "roll(5,1.53,90,85,-1)", "tilts it toward 90.0 deg",
         "inclination of about 28.5 deg", "no heading reaches less than 28.5 deg", ""},
        // The worked example of docs/guidance.md: 51.6 deg from 30.4 deg N.
        {"Tanegashima to the station's orbit", 30.4, 223.9, "roll(5,1.53,43.9,85,-1)", "tilts it toward 43.9 deg",
         "inclination of about 51.6 deg", "less than 30.4 deg", ""},
        {"HEADING written as the azimuth", 30.4, 43.9, "roll(5,1.53,43.9,85,-1)", "tilts it toward 223.9 deg",
         "inclination of about 51.6 deg", "less than 30.4 deg",
         "180.0 deg away from the roll programme's heading 43.9 deg"},
        // A positive level tilts the other way: toward HEADING itself. From
        // 45.6 deg no heading reaches the 28.5 deg an author may want.
        {"a positive pitch-over level at Baikonur", 45.6, 90, "roll(5,1.53,90,85,1)", "tilts it toward 90.0 deg",
         "inclination of about 45.6 deg", "no heading reaches less than 45.6 deg", ""},
        {"south of the equator, due west", -5.2, 90, "roll(5,1.53,270,85,-1)", "tilts it toward 270.0 deg",
         "inclination of about 174.8 deg", "less than 5.2 deg", ""},
    };
    for (const PadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string scenario = Scenario(c.latitude, c.heading, c.roll);
        const test_support::PadsimResult r = Padsim({"check", scenario});
        const std::string line = scenario + ":5: note: L stands on its pad";
        EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.tilt), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.inclination), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.least), std::string::npos) << r.out;
        const std::size_t warning = r.out.find(scenario + ":5: warning: L: the pitch-over tilts it");
        if (*c.warning == '\0') {
            EXPECT_EQ(warning, std::string::npos) << r.out;
        } else {
            ASSERT_NE(warning, std::string::npos) << r.out;
            EXPECT_NE(r.out.find(c.warning, warning), std::string::npos) << r.out;
        }
    }
}

// A tilt a right angle off the heading still leans the stack toward its
// side; beyond that it leans back against it.
TEST_F(Pad, WarnsOnlyBeyondARightAngle) {
    const test_support::PadsimResult square = Padsim({"check", Scenario(0, 0, "roll(5,1.53,90,85,-1)")});
    EXPECT_NE(square.out.find("tilts it toward 180.0 deg"), std::string::npos) << square.out;
    EXPECT_EQ(square.out.find("warning: L: the pitch-over"), std::string::npos) << square.out;
    const test_support::PadsimResult beyond = Padsim({"check", Scenario(0, 1, "roll(5,1.53,90,85,-1)")});
    EXPECT_NE(beyond.out.find("warning: L: the pitch-over tilts it toward 181.0 deg, 91.0 deg away"), std::string::npos)
        << beyond.out;
    EXPECT_EQ(beyond.status, 0) << "a warning, never a refusal";
}

TEST_F(Pad, NoGuidanceFileGivesNoHeadingLines) {
    const test_support::PadsimResult r = Padsim({"check", Scenario(28.5, 270, "", false)});
    EXPECT_EQ(r.out.find("stands on its pad"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("has no GUIDANCE_FILE line"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace padsim
