// Which module files padsim runs: one that someone else could have written,
// or that lies in a folder someone else could change, is refused before it
// is opened, with a message naming it; and a host folder padsim guessed
// serves no class from its Modules/.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "test_support/HostTest.h"
#include "testing/TestHost.h"

namespace sim {
namespace {

namespace fs = std::filesystem;

const char* probeScenario = "BEGIN_SHIPS\nProbe:ProbeClass\n  STATUS Landed Earth\n  POS 0 0\nEND\nEND_SHIPS\n";

class ModuleTrust : public test_support::HostTest {
protected:
    void SetUp() override {
        library = host.InstallModule(PADSIM_TEST_MODULE_DIR "/libCallbackProbe.so");
        host.WriteClass("ProbeClass", "Module = CallbackProbe\n");
        scenario = host.WriteScenario("Probe.scn", probeScenario);
    }
    std::string library, scenario;
};

struct TrustCase {
    const char* name;
    // Makes the library (in Modules/ of the host folder) untrustworthy, or
    // not; false when this user cannot (not root, for another owner).
    std::function<bool(const fs::path& library, const fs::path& scratch)> make;
    const char* refusal;  // in the error, or null: loaded
};

class LibraryFiles : public ModuleTrust, public ::testing::WithParamInterface<TrustCase> {};

TEST_P(LibraryFiles, AreRefusedWhenOthersCouldHaveWrittenThem) {
    const TrustCase& c = GetParam();
    test_support::ScratchFolder scratch;
    if (!c.make(library, scratch.path())) GTEST_SKIP() << "needs root to give a file away";
    std::string error;
    const bool loaded = simulation.LoadScenario(scenario, host.root(), error);
    if (c.refusal == nullptr) {
        EXPECT_TRUE(loaded) << error;
        EXPECT_NE(test_host::ProbeLogOf(library), "(not loaded)");
        return;
    }
    EXPECT_FALSE(loaded);
    EXPECT_NE(error.find("Probe.scn:2"), std::string::npos) << error;
    EXPECT_NE(error.find("libCallbackProbe.so is refused"), std::string::npos) << error;
    EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    EXPECT_EQ(test_host::ProbeLogOf(library), "(not loaded)");
}

bool Mode(const fs::path& path, mode_t mode) { return ::chmod(path.c_str(), mode) == 0; }

INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryFiles,
    ::testing::Values(TrustCase{"Plain", [](const fs::path& l, const fs::path&) { return Mode(l, 0755); }, nullptr},
                      TrustCase{"WritableByOthers", [](const fs::path& l, const fs::path&) { return Mode(l, 0666); },
                                "writable by others (mode 0666)"},
                      TrustCase{"WritableByAnotherGroup",
                                [](const fs::path& l, const fs::path&) {
                                    return ::geteuid() == 0 && ::chown(l.c_str(), static_cast<uid_t>(-1), 54321) == 0 &&
                                           Mode(l, 0775);
                                },
                                "writable by group 54321"},
                      TrustCase{"OwnedByAnotherUser",
                                [](const fs::path& l, const fs::path&) {
                                    return ::geteuid() == 0 && ::chown(l.c_str(), 54321, static_cast<gid_t>(-1)) == 0;
                                },
                                "owned by user 54321, neither root nor you"},
                      TrustCase{"InAFolderWritableByOthers",
                                [](const fs::path& l, const fs::path&) { return Mode(l.parent_path(), 0777); },
                                "its folder"},
                      TrustCase{"InAFolderWritableByOthersWithTheStickyBit",
                                [](const fs::path& l, const fs::path&) { return Mode(l.parent_path(), 01777); },
                                nullptr},
                      TrustCase{"LinkedFromAFolderWritableByOthers",
                                [](const fs::path& l, const fs::path& scratch) {
                                    const fs::path open = scratch / "open";
                                    fs::create_directory(open);
                                    fs::rename(l, open / l.filename());
                                    fs::create_symlink(open / l.filename(), l);
                                    return Mode(open, 0777);
                                },
                                "writable by others (mode 0777), so someone else could replace it"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A library found in another letter case (class files are written for a
// case-insensitive file system) is checked as any other.
TEST_F(ModuleTrust, ALibraryInAnotherLetterCaseIsCheckedAlike) {
    const fs::path renamed = fs::path(library).parent_path() / "LIBCALLBACKPROBE.SO";
    fs::rename(library, renamed);
    ASSERT_EQ(::chmod(renamed.c_str(), 0666), 0);
    std::string error;
    EXPECT_FALSE(simulation.LoadScenario(scenario, host.root(), error));
    EXPECT_NE(error.find("LIBCALLBACKPROBE.SO is refused: it is writable by others"), std::string::npos) << error;
    EXPECT_EQ(test_host::ProbeLogOf(renamed.string()), "(not loaded)");
}

// A guessed host folder (padsim found it from where the scenario lies) is
// not the user's choice of code: its Modules/ serves nothing, and the
// library that would have is named with the way to choose it.
TEST_F(ModuleTrust, AGuessedHostFolderServesNoClassFromItsModules) {
    simulation.world().hostModules = false;
    std::string error;
    EXPECT_FALSE(simulation.LoadScenario(scenario, host.root(), error));
    EXPECT_NE(error.find(library + " is not loaded"), std::string::npos) << error;
    EXPECT_NE(error.find("--root"), std::string::npos) << error;
    EXPECT_EQ(test_host::ProbeLogOf(library), "(not loaded)");
}

}  // namespace
}  // namespace sim
