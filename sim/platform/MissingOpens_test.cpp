// A file a module opens for reading and that does not exist is reported when
// the callback that opened it ends, unless the module then opened another
// file in the same callback: it was a probe (the spacecraft looks for its
// name's file, then its class's) and it found what it looked for.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "Platform.h"
#include "platform/MissingFiles.h"
#include "test_support/ScratchFolder.h"

namespace {

std::vector<std::string> reported;

void Record(std::string_view asked, std::string_view) { reported.emplace_back(asked); }

class MissingOpens : public ::testing::Test {
protected:
    MissingOpens() : previous_(sim::SetMissingFileListener(&Record)) {
        reported.clear();
        folder_.Write("Config/Spacecraft/Probe.ini", "[CONFIG]\n");
    }
    ~MissingOpens() override { sim::SetMissingFileListener(previous_); }

    std::string Path(const std::string& below) const { return folder_.path().string() + "/" + below; }

    // Opens for reading as a module does; true when the file was there.
    bool Open(const std::string& below) const {
        std::FILE* file = PlatformOpenFile(Path(below).c_str(), "r");
        if (file == nullptr) return false;
        std::fclose(file);
        return true;
    }

    sim::MissingFileListener previous_;
    test_support::ScratchFolder folder_;
};

TEST_F(MissingOpens, WaitForTheEndOfTheCallback) {
    const std::size_t outer = sim::BeginCallbackOpens();
    EXPECT_FALSE(Open("Config/Spacecraft/Renamed.ini"));
    EXPECT_TRUE(reported.empty());
    sim::EndCallbackOpens(outer);
    EXPECT_EQ(reported, std::vector<std::string>{Path("Config/Spacecraft/Renamed.ini")});
}

TEST_F(MissingOpens, AProbeThatFindsAnotherFileIsNotReported) {
    const std::size_t outer = sim::BeginCallbackOpens();
    EXPECT_FALSE(Open("Config/Spacecraft/Renamed.ini"));
    EXPECT_TRUE(Open("Config/Spacecraft/Probe.ini"));
    sim::EndCallbackOpens(outer);
    EXPECT_TRUE(reported.empty());
}

TEST_F(MissingOpens, AMissAfterTheLastOpenIsReported) {
    const std::size_t outer = sim::BeginCallbackOpens();
    EXPECT_TRUE(Open("Config/Spacecraft/Probe.ini"));
    EXPECT_FALSE(Open("Config/Multistage/Guidance.txt"));
    sim::EndCallbackOpens(outer);
    EXPECT_EQ(reported, std::vector<std::string>{Path("Config/Multistage/Guidance.txt")});
}

// A vessel created from another's callback opens its files in a callback of
// its own: its open does not excuse the creator's miss, and each miss is
// reported as its own callback ends, while that callback's vessel is the
// one asking.
TEST_F(MissingOpens, ANestedCallbackKeepsItsMissesApart) {
    const std::size_t outermost = sim::BeginCallbackOpens();
    EXPECT_FALSE(Open("Config/Multistage/Guidance.txt"));
    const std::size_t outer = sim::BeginCallbackOpens();
    EXPECT_FALSE(Open("Config/Spacecraft/Renamed.ini"));
    EXPECT_TRUE(Open("Config/Spacecraft/Probe.ini"));
    EXPECT_FALSE(Open("Meshes/Probe.msh"));
    sim::EndCallbackOpens(outer);
    EXPECT_EQ(reported, std::vector<std::string>{Path("Meshes/Probe.msh")});
    sim::EndCallbackOpens(outermost);
    EXPECT_EQ(reported, (std::vector<std::string>{Path("Meshes/Probe.msh"), Path("Config/Multistage/Guidance.txt")}));
}

TEST_F(MissingOpens, OutsideACallbackAreReportedAtOnce) {
    EXPECT_FALSE(Open("Config/Spacecraft/Renamed.ini"));
    EXPECT_EQ(reported, std::vector<std::string>{Path("Config/Spacecraft/Renamed.ini")});
}

}  // namespace
