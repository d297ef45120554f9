// What a new author had to guess, stated by padsim: each case a flight or a
// file that padsim used to take without a word, and the message it gives
// now, at its file and line or at its time. Each is a warning or a note,
// never a refusal.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "test_support/HostFolder.h"
#include "test_support/PadsimCommand.h"

namespace padsim {
namespace {

// One row of the table below: the files its host folder starts with, the words given to padsim and
// the texts that must come back. links are copied before written is, so a written file can join a
// copied folder, as Coast.txt joins Config/Multistage.
struct SilentCase {
    const char* name;
    std::vector<std::string> links;              // from the examples
    std::map<std::string, std::string> written;  // path below the host folder: text
    std::vector<std::string> arguments;          // padsim's, "@" standing for the host folder
    std::vector<std::string> said;               // in the output, "@" standing for the host folder
    // The default lets a row leave this out; one that sets it must also pass --report @/report, or
    // there is no page to read.
    std::string reported = "";                   // in @/report/report.html when not empty
};

// Goes on searching behind the host just put in, so an @ in the host's own path is not replaced
// again, which would never end. With /tmp/h for the host, @/a becomes /tmp/h/a and the search
// resumes at 6.
std::string Placed(std::string text, const std::string& host) {
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + host.size())) {
        text.replace(at, 1, host);
    }
    return text;
}

// HEADING is the fifth line, which the :5: in the expected warning counts on. With HEADING 90 the
// pitch-over tilts toward 270 deg, 180 deg off the 90 deg of the roll programme.
const std::string demoPad =
    "BEGIN_SHIPS\nL:Multistage\n  STATUS Landed Earth\n  POS -80.6 28.5\n  HEADING 90\n"
    "  CONFIG_FILE Config\\Multistage\\Demo.ini\n  GUIDANCE_FILE Config\\Multistage\\DemoGuidance.txt\nEND\n"
    "END_SHIPS\n";
// The demo launcher heading east, flying Coast.txt when it has one.
const std::string eastPad =
    "BEGIN_SHIPS\nL:Multistage\n  STATUS Landed Earth\n  POS -80.6 28.5\n  HEADING 270\n"
    "  CONFIG_FILE Config\\Multistage\\Demo.ini\n  GUIDANCE_FILE Config\\Multistage\\Coast.txt\nEND\n"
    "END_SHIPS\n";

// The demo's guidance with its target replaced by the one given, as a
// line of its time between the fairing and the next pitch programme.
std::string CoastGuidance(const std::string& target) {
    // The target's time counts from P, pressed at 1 s, and decides the case: with 234 the cut-off
    // comes at 235.04 s, before the next stage lights; with 237 it comes at 238.04 s, 0.48 s after
    // the engine lit at 237.56 s. The apoapsis, 216.4 km in the first case, is by then well past
    // target(120).
    return "0=engine(0,100,3)\n6=roll(5,1.53,90,85,-1)\n20=pitch(85,40,100)\n120=pitch(40,15,120)\n"
           "200=fairing()\n" +
           target + "\n240=pitch(15,5,160)\n400=pitch(5,0,200)\n580=jettison()\n";
}

const std::vector<std::string> demoFiles = {"Meshes", "Textures", "Config/Vessels", "Config/Spacecraft",
                                            "Config/Multistage"};

TEST(SilentCases, EachIsSaidAtItsLineOrTime) {
    // Line numbers in the expected texts count the lines of the written files, so a line added to
    // one moves them. ROT_CW=1 is the 17th and last of Jets.ini; its main, hover and retro
    // families end in an empty OFF=, its attitude family does not, and the limit of 64 less the
    // one section given leaves the 63 flames named. The first and fourth rows run the same check
    // and look for different messages.
    const SilentCase cases[] = {
        {"HEADING written as the launch azimuth",
         demoFiles,
         {{"Scenarios/Pad.scn", demoPad}},
         {"check", "@/Scenarios/Pad.scn"},
         {"@/Scenarios/Pad.scn:5: warning: L: the pitch-over tilts it toward 270.0 deg, 180.0 deg away from the roll "
          "programme's heading 90.0 deg"}},
        {"what target(X) stands for",
         {"Config/Multistage"},
         {},
         {"check", "@/Config/Multistage/DemoGuidance.txt"},
         {"@/Config/Multistage/DemoGuidance.txt:5: note: target(300): cut-off at an apoapsis of 307 km above the "
          "mean surface"}},
        {"the tower's mesh, which no configuration names",
         {"Config/Vessels"},
         {{"Scenarios/Tower.scn",
           "BEGIN_SHIPS\nT:TalvaneArms\n  STATUS Landed Earth\n  POS -80.6 28.5\n  HEADING 90\nEND\nEND_SHIPS\n"}},
         {"check", "@/Scenarios/Tower.scn"},
         {"@/Scenarios/Tower.scn:2: warning: T will look for the mesh Talvane/TalvaneOmbilic, "
          "Meshes/Talvane/TalvaneOmbilic.msh below the host folder: missing"}},
        {"a target armed before a staging coast",
         demoFiles,
         {{"Scenarios/Pad.scn", demoPad}},
         {"check", "@/Scenarios/Pad.scn"},
         {"DemoGuidance.txt:5: note: target(300) is armed 120 s after P, before the coast ahead of stage 2"}},
        {"an attitude family without its ending OFF=",
         {"Meshes", "Textures", "Config/Vessels"},
         {{"Config/Spacecraft/Jets.ini",
           "[CONFIG]\nMESHNAME=\nSIZE=1\nEMPTY_MASS=100\n[EX_MAIN_0]\nOFF=\n[EX_HOVER_0]\nOFF=\n[EX_RETRO_0]\n"
           "OFF=\n[EX_ATT_0]\nOFF=(0,1,0)\nDIR=(0,-1,0)\nLENGTH=1\nWIDTH=0.2\nROT_AXIS=X\nROT_CW=1\n"}},
         {"check", "@/Config/Spacecraft/Jets.ini"},
         {"@/Config/Spacecraft/Jets.ini:17: warning: the EX_ATT_n family has no ending section with an empty OFF=: "
          "the reader goes on past [EX_ATT_0] to its limit of 64, reading 63 more attitude thruster flames of size "
          "0"}},
        {"a key the launcher's module does not take",
         demoFiles,
         {{"Scenarios/Pad.scn", eastPad}},
         {"run", "@/Scenarios/Pad.scn", "--key", "1:X", "--until", "3"},
         {"padsim run: warning: key X at 1.00 s: L's module (multistage) did not take it, so it did nothing; L takes "
          "J (jettison), F (fairing), P (autopilot)"}},
        {"a keypad animation key pressed without its Shift",
         demoFiles,
         {{"Scenarios/Sat.scn",
           "BEGIN_SHIPS\nDemoSat:DemoSat\n  STATUS Orbiting Earth\n  RPOS 6771000 0 0\n"
           "  RVEL 0 6012.97 4765.82\n  AROT 0 0 0\nEND\nEND_SHIPS\n"}},
         {"run", "@/Scenarios/Sat.scn", "--key", "1:KP1", "--key", "2:shift+KP1", "--until", "3"},
         {"warning: key KP1 at 1.00 s: DemoSat's module (spacecraft) did not take it, so it did nothing; DemoSat "
          "takes J (release the next payload), P (parachute), K (ANIM_SEQ_0), shift+KP1 (ANIM_SEQ_1)",
          "Warnings: 1\n"}},  // shift+KP1 taken
        {"a target passed in the coast before a stage lights",
         demoFiles,
         {{"Scenarios/Pad.scn", eastPad}, {"Config/Multistage/Coast.txt", CoastGuidance("234=target(120)")}},
         {"run", "@/Scenarios/Pad.scn", "--key", "1:P", "--until", "240", "--report", "@/report"},
         {"padsim run: warning: L: at 235.04 s guidance target cut-off while no engine burned (apoapsis 216.4 km): "
          "the apoapsis had passed the target before the next stage lit",
          "  235.04 s  L: guidance target cut-off while no engine burned"},
         "guidance target cut-off while no engine burned"},
        {"a target passed before the stage lit, cut just after",
         demoFiles,
         {{"Scenarios/Pad.scn", eastPad}, {"Config/Multistage/Coast.txt", CoastGuidance("237=target(120)")}},
         {"run", "@/Scenarios/Pad.scn", "--key", "1:P", "--until", "240"},
         {"padsim run: warning: L: at 238.04 s guidance target cut-off 0.5 s after the engine lit at 237.56 s",
          "  238.04 s  L: guidance target cut-off 0.5 s after the engine lit"}},
    };
    for (const SilentCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew in each turn: several rows write a Scenarios/Pad.scn, and not with the same
        // text.
        test_support::HostFolder host;
        for (const std::string& link : c.links) host.CopyFromExamples(link);
        for (const auto& [path, text] : c.written) host.Write(path, text);
        std::vector<std::string> arguments;
        // The host's path is not known before the folder is made, so @ is filled in here, and
        // below in the expected texts.
        for (const std::string& a : c.arguments) arguments.push_back(Placed(a, host.root()));
        const test_support::PadsimResult r = test_support::Padsim(arguments);
        // EXPECT and not ASSERT, here and below, so that a failing row does not keep the rows
        // after it from running.
        EXPECT_EQ(r.status, 0) << "a warning or a note, never a refusal\n" << r.out << r.err;
        for (const std::string& said : c.said) {
            // Standard output and standard error are searched as one text, because a row may
            // expect both a run's warning and its event line in the summary.
            EXPECT_NE((r.out + r.err).find(Placed(said, host.root())), std::string::npos) << r.out << r.err;
        }
        if (!c.reported.empty()) {
            std::ifstream in(host.path() / "report" / "report.html");
            // The extra parentheses keep this from being read as the declaration of a function. If
            // the report was not written, the page is empty and the search below fails.
            const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_NE(page.find(c.reported), std::string::npos) << "the report's events name it";
        }
    }
}

}  // namespace
}  // namespace padsim
