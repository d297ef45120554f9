// Files a scenario or configuration names are read only inside the host
// folder: a name that climbs out, a link that leads out, a device or a pipe
// is refused with one message naming it, the flight goes on (and ends), and
// nothing of the outside file shows in any output.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

#include "test_support/PadsimCommand.h"
#include "test_support/ScratchFolder.h"

namespace padsim {
namespace {

namespace fs = std::filesystem;
using test_support::Padsim;
using test_support::PadsimResult;

// What lies outside: a configuration and a text no output may show.
constexpr const char* secretText = "[SECRET_SECTION]\nPASSWORD=hunter2 launch codes of someone else\n";

// scratch/host: the examples' demo launcher; scratch/outside: the secret.
class Outside : public ::testing::Test {
protected:
    Outside() {
        fs::create_directories(host);
        for (const char* entry : {"Meshes", "Textures", "Config"}) {
            fs::copy(fs::path(PADSIM_EXAMPLES_DIR) / entry, host / entry, fs::copy_options::recursive);
        }
        folder.Write("outside/Secret.ini", secretText);
        folder.Write("outside/Secret.msh", secretText);
        folder.Write("outside/Secret.txt", secretText);
    }
    std::string Scenario(const std::string& config, const std::string& guidance) const {
        return folder.Write("host/Scenarios/Test.scn",
                            "BEGIN_SHIPS\nDemoLauncher:Multistage\n  STATUS Landed Earth\n  POS -80.6 28.5\n"
                            "  HEADING 90\n  CONFIG_FILE " +
                                config + "\n  GUIDANCE_FILE " + guidance + "\n  CONFIGURATION 0\nEND\nEND_SHIPS\n");
    }
    test_support::ScratchFolder folder;
    fs::path host = folder.path() / "host";
};

void ExpectNothingOfTheSecret(const PadsimResult& r) {
    for (const std::string& text : {r.out, r.err}) {
        EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
        EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
    }
}

TEST_F(Outside, NamesLeadingOutOfTheHostFolderAreRefusedAndTheFlightGoesOn) {
    const std::string config = "Config\\Multistage\\Demo.ini", guidance = "Config\\Multistage\\DemoGuidance.txt";
    struct Case {
        const char* name;
        std::function<std::string()> scenario;  // made in the host folder
        const char* warning;                    // on standard error
    };
    const std::vector<Case> cases = {
        {"configuration climbing out", [&] { return Scenario("..\\outside\\Secret.ini", guidance); },
         "Test.scn:6: DemoLauncher: file '..\\outside\\Secret.ini' is refused: it leads outside the host folder"},
        {"guidance file reaching a device",
         [&] { return Scenario(config, "..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\dev\\zero"); },
         "Test.scn:7: DemoLauncher: file '..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\dev\\zero' is refused: it leads "
         "outside the host folder"},
        {"guidance file through a link out",
         [&] {
             fs::create_symlink(folder.path() / "outside/Secret.txt", host / "Config/Multistage/Link.txt");
             return Scenario(config, "Config\\Multistage\\Link.txt");
         },
         "Test.scn:7: DemoLauncher: file 'Config\\Multistage\\Link.txt' is refused: it leads outside the host folder"},
        {"configuration folder linked out",
         [&] {
             fs::create_directory_symlink(folder.path() / "outside", host / "Config/Elsewhere");
             return Scenario("Config\\Elsewhere\\Secret.ini", guidance);
         },
         "Test.scn:6: DemoLauncher: file 'Config\\Elsewhere\\Secret.ini' is refused: it leads outside the host folder"},
        {"guidance file a pipe in the folder",
         [&] {
             EXPECT_EQ(::mkfifo((host / "Config/Multistage/Pipe.txt").c_str(), 0600), 0);
             return Scenario(config, "Config\\Multistage\\Pipe.txt");
         },
         "Test.scn:7: DemoLauncher: file 'Config\\Multistage\\Pipe.txt' is refused: it is not a regular file"},
        {"mesh climbing out",
         [&] {
             std::ifstream in(host / "Config/Multistage/Demo.ini");
             std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
             text = std::regex_replace(text, std::regex("Demo\\\\DemoStage1"), "..\\..\\outside\\Secret");
             folder.Write("host/Config/Multistage/Outside.ini", text);
             return Scenario("Config\\Multistage\\Outside.ini", guidance);
         },
         "mesh '..\\..\\outside\\Secret' unreadable: it leads outside the host folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string scenario = c.scenario();
        const PadsimResult r = Padsim({"run", scenario, "--root", host.string(), "--key", "1:P", "--until", "3",
                                       "--snapshot", folder / "snapshot.json"});
        EXPECT_NE(r.err.find(c.warning), std::string::npos) << r.err;
        ExpectNothingOfTheSecret(r);
        std::ifstream snapshot(folder / "snapshot.json");
        const std::string saved((std::istreambuf_iterator<char>(snapshot)), std::istreambuf_iterator<char>());
        EXPECT_EQ(saved.find("hunter2"), std::string::npos);
    }
}

// check says so at the scenario's line, and lists nothing of the file.
TEST_F(Outside, CheckRefusesTheNameAtItsLine) {
    const std::string scenario = Scenario("..\\outside\\Secret.ini", "..\\outside\\Secret.txt");
    const PadsimResult r = Padsim({"check", scenario, "--root", host.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Test.scn:6: error: CONFIG_FILE ..\\outside\\Secret.ini: refused: it leads outside the host"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Test.scn:7: error: GUIDANCE_FILE ..\\outside\\Secret.txt: refused"), std::string::npos)
        << r.out;
    ExpectNothingOfTheSecret(r);

    // A configuration named on the command line outside the --root folder
    // could only be reached by climbing out of it: refused before reading.
    const std::string launcher = folder.Write("outside/Launcher.ini", "[STAGE_1]\nSECRET_KEY=hunter2\n");
    const PadsimResult alone = Padsim({"check", launcher, "--root", host.string()});
    EXPECT_EQ(alone.status, 1);
    EXPECT_NE(alone.err.find("not inside the host folder"), std::string::npos) << alone.err;
    EXPECT_EQ(alone.out.find("SECRET"), std::string::npos) << alone.out;
}

}  // namespace
}  // namespace padsim
