// What a new author had to guess, stated by padsim: each case a flight or a
// file that padsim used to take without a word, and the message it gives
// now, at its file and line or at its time. Each is a warning or a note,
// never a refusal.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "test_support/HostFolder.h"
#include "test_support/PadsimCommand.h"

namespace padsim {
namespace {

struct SilentCase {
    const char* name;
    std::vector<std::string> links;              // from the examples
    std::map<std::string, std::string> written;  // path below the host folder: text
    std::vector<std::string> arguments;          // padsim's, "@" standing for the host folder
    std::string said;                            // in the output, "@" standing for the host folder
};

std::string Placed(std::string text, const std::string& host) {
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + host.size())) {
        text.replace(at, 1, host);
    }
    return text;
}

const std::string demoPad =
    "BEGIN_SHIPS\nL:Multistage\n  STATUS Landed Earth\n  POS -80.6 28.5\n  HEADING 90\n"
    "  CONFIG_FILE Config\\Multistage\\Demo.ini\n  GUIDANCE_FILE Config\\Multistage\\DemoGuidance.txt\nEND\n"
    "END_SHIPS\n";
const std::vector<std::string> demoFiles = {"Meshes", "Textures", "Config/Vessels", "Config/Spacecraft",
                                            "Config/Multistage"};

TEST(SilentCases, EachIsSaidAtItsLineOrTime) {
    const SilentCase cases[] = {
        {"HEADING written as the launch azimuth",
         demoFiles,
         {{"Scenarios/Pad.scn", demoPad}},
         {"check", "@/Scenarios/Pad.scn"},
         "@/Scenarios/Pad.scn:5: warning: L: the pitch-over tilts it toward 270.0 deg, 180.0 deg away from the roll "
         "programme's heading 90.0 deg"},
        {"what target(X) stands for",
         {"Config/Multistage"},
         {},
         {"check", "@/Config/Multistage/DemoGuidance.txt"},
         "@/Config/Multistage/DemoGuidance.txt:5: note: target(300): cut-off at an apoapsis of 307 km above the "
         "mean surface"},
        {"the tower's mesh, which no configuration names",
         {"Config/Vessels"},
         {{"Scenarios/Tower.scn",
           "BEGIN_SHIPS\nT:TalvaneArms\n  STATUS Landed Earth\n  POS -80.6 28.5\n  HEADING 90\nEND\nEND_SHIPS\n"}},
         {"check", "@/Scenarios/Tower.scn"},
         "@/Scenarios/Tower.scn:2: warning: T will look for the mesh Talvane/TalvaneOmbilic, "
         "Meshes/Talvane/TalvaneOmbilic.msh below the host folder: missing"},
        {"a target armed before a staging coast",
         demoFiles,
         {{"Scenarios/Pad.scn", demoPad}},
         {"check", "@/Scenarios/Pad.scn"},
         "DemoGuidance.txt:5: note: target(300) is armed 120 s after P, before the coast ahead of stage 2"},
        {"an attitude family without its ending OFF=",
         {"Meshes", "Textures", "Config/Vessels"},
         {{"Config/Spacecraft/Jets.ini",
           "[CONFIG]\nMESHNAME=\nSIZE=1\nEMPTY_MASS=100\n[EX_MAIN_0]\nOFF=\n[EX_HOVER_0]\nOFF=\n[EX_RETRO_0]\n"
           "OFF=\n[EX_ATT_0]\nOFF=(0,1,0)\nDIR=(0,-1,0)\nLENGTH=1\nWIDTH=0.2\nROT_AXIS=X\nROT_CW=1\n"}},
         {"check", "@/Config/Spacecraft/Jets.ini"},
         "@/Config/Spacecraft/Jets.ini:17: warning: the EX_ATT_n family has no ending section with an empty OFF=: "
         "the reader goes on past [EX_ATT_0] to its limit of 64, reading 63 more attitude thruster flames of size 0"},
    };
    for (const SilentCase& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::HostFolder host;
        for (const std::string& link : c.links) host.CopyFromExamples(link);
        for (const auto& [path, text] : c.written) host.Write(path, text);
        std::vector<std::string> arguments;
        for (const std::string& a : c.arguments) arguments.push_back(Placed(a, host.root()));
        const test_support::PadsimResult r = test_support::Padsim(arguments);
        EXPECT_EQ(r.status, 0) << "a warning or a note, never a refusal\n" << r.out << r.err;
        EXPECT_NE((r.out + r.err).find(Placed(c.said, host.root())), std::string::npos) << r.out << r.err;
    }
}

}  // namespace
}  // namespace padsim
