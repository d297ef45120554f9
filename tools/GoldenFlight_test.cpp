// The README's demo flight, pinned: its final snapshot must stay the same
// file to the byte. Every other test tolerates small changes of a
// trajectory; this one makes sure none slips in unnoticed.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "test_support/ScratchFolder.h"

namespace {

// The digest of snapshot.json as the demo command writes it. When a change
// alters the flight on purpose, put the new digest here and say in the
// commit what changed the trajectory and why.
constexpr const char* kDemoSnapshotSha256 = "e2fa86357f42a9000ffbda2b78ee650fde47bc3e2c0f4922223a8ab3c6e21ea7";

std::string Sha256Of(const std::string& file) {
    const std::string command = "sha256sum '" + file + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return "(sha256sum did not start)";
    char digest[65] = {};
    const std::size_t read = std::fread(digest, 1, 64, pipe);
    ::pclose(pipe);
    return std::string(digest, read);
}

TEST(GoldenFlight, TheDemoFlightsSnapshotKeepsItsDigest) {
    test_support::ScratchFolder folder;
    const std::string build = PADSIM_BINARY_DIR;
    const std::string command = "cd '" + folder.path().string() + "' && '" + build + "/bin/padsim' run '" +
                                PADSIM_EXAMPLES_DIR + "/Scenarios/DemoPadTower.scn' --key 1:P --until 600 --sound '" +
                                build + "/lib/libOrbiterSound.so' --snapshot snapshot.json > summary.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    EXPECT_EQ(Sha256Of(folder / "snapshot.json"), kDemoSnapshotSha256)
        << "The demo flight's final snapshot changed, so a trajectory changed. A change of trajectory must be "
           "deliberate: if this one is, put the new digest (Sha256Of's value above) in kDemoSnapshotSha256 and "
           "give the new digest and the reason the flight changed in the commit message. If it is not, find what "
           "moved the flight.\nCommand: "
        << command;
}

}  // namespace
