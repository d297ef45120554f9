// Where padsim run looks for its host folder, and what it reads on the way:
// a run from a folder without Config/ (build/demo/ in the README) must not
// search the folders around it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "padsim/PathResolve.h"
#include "test_support/PadsimCommand.h"
#include "test_support/ReadFile.h"
#include "test_support/ScratchFolder.h"
#include "test_support/WorkingDirectory.h"

namespace padsim {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> foldersRead;
void NoteFolderRead(const std::string& folder) {
    foldersRead.push_back(fs::absolute(folder).lexically_normal().string());
}

using test_support::ReadFile;

// The host folder's class files and meshes under other spellings of Config
// and Meshes, so that the run must read the host folder for them; the scenario below its
// Scenarios folder, named relative to the working folder above it.
TEST(HostFolderOfARun, FromAFolderWithoutConfigReadsNoFolderAboveTheHostFolder) {
    test_support::ScratchFolder work;
    const std::string examples = PADSIM_EXAMPLES_DIR;
    work.Write("Host/Scenarios/Passive.scn", ReadFile(examples + "/Scenarios/Passive.scn"));
    for (const char* file : {"PassiveProbe.cfg", "GroundBeacon.cfg"}) {
        work.Write(std::string("Host/config/vessels/") + file, ReadFile(examples + "/Config/Vessels/" + file));
    }
    for (const char* file : {"Probe.msh", "Beacon.msh"}) {
        work.Write(std::string("Host/meshes/Passive/") + file, ReadFile(examples + "/Meshes/Passive/" + file));
    }
    const std::string host = fs::canonical(work.path() / "Host").string();
    const test_support::WorkingDirectory here(fs::canonical(work.path()));

    foldersRead.clear();
    const sim::FolderReadListener previous = sim::SetFolderReadListener(&NoteFolderRead);
    const test_support::PadsimResult r = test_support::Padsim({"run", "Host/Scenarios/Passive.scn", "--until", "0.1"});
    sim::SetFolderReadListener(previous);

    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "") << "both classes found below the host folder";
    EXPECT_NE(std::find(foldersRead.begin(), foldersRead.end(), host), foldersRead.end())
        << "the host folder is read for the spellings of Config";
    for (const std::string& folder : foldersRead) {
        EXPECT_EQ(folder.rfind(host, 0), 0u) << folder << " is not below the host folder " << host;
    }
}

}  // namespace
}  // namespace padsim
