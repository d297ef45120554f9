// What padsim runs as code: modules of a host folder the user names, the
// build's modules and a --sound library the user names. A host folder
// padsim guessed from where a file lies, a run file's words and a library
// others could have written never bring code in. Each case loads a library
// that leaves a mark when any process loads it (PADSIM_TRIPWIRE).

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "test_support/HostFolder.h"
#include "test_support/PadsimCommand.h"

namespace padsim {
namespace {

namespace fs = std::filesystem;
using test_support::Padsim;
using test_support::PadsimResult;

const std::string tripwireLibrary = PADSIM_TEST_MODULE_DIR "/libTripwire.so";

// The mark file, set for the test's process and every child it forks.
class Tripwire {
public:
    Tripwire() : mark_(folder_ / "loaded") { ::setenv("PADSIM_TRIPWIRE", mark_.c_str(), 1); }
    ~Tripwire() { ::unsetenv("PADSIM_TRIPWIRE"); }
    bool fired() const { return fs::exists(mark_); }
    void Reset() const { fs::remove(mark_); }

private:
    test_support::ScratchFolder folder_;
    std::string mark_;
};

// A received host folder: the examples' files, and the tripwire standing in
// for the launcher's module and for a class of its own.
class ReceivedFolder : public ::testing::Test {
protected:
    ReceivedFolder() {
        for (const char* part : {"Config", "Meshes", "Textures"}) host.CopyFromExamples(part);
        host.CopyFromExamples("Scenarios/DemoPad.scn");
        host.InstallModule(tripwireLibrary);
        fs::copy_file(tripwireLibrary, host.path() / "Modules" / "libmultistage.so");
        host.WriteClass("Gadget", "Module = Tripwire\n");
        gadget = host.WriteScenario("Gadget.scn",
                                    "BEGIN_SHIPS\nThing:Gadget\n  STATUS Landed Earth\n  POS 0 0\nEND\nEND_SHIPS\n");
    }
    test_support::HostFolder host;
    Tripwire tripwire;
    std::string gadget;
};

TEST_F(ReceivedFolder, ItsModulesRunOnlyWhenTheUserNamesTheFolder) {
    const std::string config = host / "Config/Multistage/Demo.ini";
    struct Case {
        const char* name;
        std::vector<std::string> words;
        bool loads;
        const char* message;  // in standard error, or null
    };
    const std::vector<Case> cases = {
        {"check of a configuration alone", {"check", config}, false, "libmultistage.so is not loaded"},
        {"check of a configuration, --root given", {"check", config, "--root", host.root()}, true, nullptr},
        {"run of a scenario in the folder", {"run", gadget, "--until", "1"}, false, "libTripwire.so is not loaded"},
        {"run, --root given", {"run", gadget, "--until", "1", "--root", host.root()}, true, nullptr},
        {"describe of a scenario in the folder", {"describe", gadget}, false, "libTripwire.so is not loaded"},
        {"dispersion of a scenario in the folder",
         {"dispersion", host / "Scenarios/DemoPad.scn", "--until", "1", "--runs", "1", "-o", host / "runs.jsonl"},
         false,
         "libmultistage.so is not loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tripwire.Reset();
        const PadsimResult r = Padsim(c.words);
        EXPECT_EQ(tripwire.fired(), c.loads) << r.err;
        if (c.message != nullptr) {
            EXPECT_NE(r.status, 0);
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("--root"), std::string::npos) << r.err;
        }
    }
}

// A run file is received data: merge --report flies no scenario, host folder
// or sound library its words name. The nominal flight comes from the
// scenario the user gives, with only the run file's times and keys.
TEST_F(ReceivedFolder, MergeFliesNothingARunFileNames) {
    const std::string demo = PADSIM_EXAMPLES_DIR "/Scenarios/DemoPad.scn";
    const PadsimResult flown = Padsim({"dispersion", demo, "--until", "2", "--runs", "1", "-o", host / "shard.jsonl"});
    ASSERT_EQ(flown.status, 0) << flown.err;
    ASSERT_FALSE(tripwire.fired());
    std::ifstream in(host / "shard.jsonl");
    std::string text;
    std::getline(in, text);
    nlohmann::json line = nlohmann::json::parse(text);
    line["setup"] = {host / "Scenarios/DemoPad.scn", "--root", host.root(), "--until", "2", "--sound",
                     host / "Modules/libTripwire.so"};
    std::ofstream(host / "shard.jsonl") << line.dump() << "\n";

    const PadsimResult plain =
        Padsim({"dispersion", "merge", host / "shard.jsonl", "-o", host / "all.jsonl", "--report", host / "report"});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_FALSE(tripwire.fired()) << "a library the shard names was loaded";
    EXPECT_NE(host.Read("report/report.html").find("--nominal SCENARIO"), std::string::npos);

    const PadsimResult nominal = Padsim({"dispersion", "merge", host / "shard.jsonl", "-o", host / "all2.jsonl",
                                         "--report", host / "report2", "--nominal", demo});
    EXPECT_EQ(nominal.status, 0) << nominal.err;
    EXPECT_FALSE(tripwire.fired()) << "a library the shard names was loaded";
    EXPECT_NE(nominal.out.find("nominal: "), std::string::npos) << nominal.out;

    const PadsimResult other = Padsim({"dispersion", "merge", host / "shard.jsonl", "-o", host / "all3.jsonl",
                                       "--report", host / "report3", "--nominal", gadget});
    EXPECT_EQ(other.status, 1);
    EXPECT_NE(other.err.find("the runs flew DemoPad.scn"), std::string::npos) << other.err;
}

TEST(SoundLibrary, OneOthersCouldHaveWrittenIsRefused) {
    test_support::ScratchFolder folder;
    const fs::path copy = folder.path() / "libOrbiterSound.so";
    fs::copy_file(PADSIM_SOUND_LIBRARY, copy);
    ASSERT_EQ(::chmod(copy.c_str(), 0666), 0);
    const PadsimResult r =
        Padsim({"run", PADSIM_EXAMPLES_DIR "/Scenarios/DemoPadTower.scn", "--until", "0.1", "--sound", copy});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(copy.string() + " is refused: it is writable by others"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace padsim
