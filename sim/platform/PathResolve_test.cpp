#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "PathResolve.h"
#include "Platform.h"
#include "platform/HostFolder.h"
#include "test_support/ScratchFolder.h"

namespace {

using test_support::ScratchFolder;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A host folder written on a case-insensitive file system: the names in the
// configurations do not match the letter case on disk.
class MixedCaseTree : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.Write("Config/Multistage/Demo.ini", "[MISC]\n");
        folder_.Write("Meshes/Twin.msh", "upper");
        folder_.Write("Meshes/twin.msh", "lower");
        folder_.Write("Scenarios/Pad Test/Launch.scn", "scenario");
    }
    std::string Root() const { return folder_.path().string(); }
    ScratchFolder folder_;
};

struct FindCase {
    const char* name;
    const char* request;                  // below the root
    std::optional<std::string> expected;  // below the root
};

void PrintTo(const FindCase& c, std::ostream* out) { *out << c.name; }

class FindHostPathCases : public MixedCaseTree, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindHostPathCases, ResolvesEachComponent) {
    const FindCase& c = GetParam();
    const std::optional<std::string> found = sim::FindHostPath(Root() + "\\" + c.request);
    if (!c.expected) {
        EXPECT_EQ(found, std::nullopt);
        EXPECT_EQ(sim::ResolveHostPath(Root() + "\\" + c.request), sim::MapHostPath(Root() + "\\" + c.request));
        return;
    }
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, Root() + "/" + *c.expected);
    EXPECT_EQ(sim::ResolveHostPath(Root() + "\\" + c.request), *found);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FindHostPathCases,
    ::testing::Values(
        FindCase{"ExactWithSlashes", "Config/Multistage/Demo.ini", "Config/Multistage/Demo.ini"},
        FindCase{"ExactWithBackslashes", "Config\\Multistage\\Demo.ini", "Config/Multistage/Demo.ini"},
        FindCase{"EveryComponentInOtherCase", "config\\MULTISTAGE\\demo.INI", "Config/Multistage/Demo.ini"},
        FindCase{"FolderOnly", "CONFIG\\multistage", "Config/Multistage"},
        FindCase{"BlanksInNames", "scenarios\\pad test\\LAUNCH.SCN", "Scenarios/Pad Test/Launch.scn"},
        FindCase{"ExactNameWinsOverOtherCase", "Meshes\\twin.msh", "Meshes/twin.msh"},
        FindCase{"SeveralMatchesTakeLowestName", "meshes\\TWIN.MSH", "Meshes/Twin.msh"},
        FindCase{"RepeatedSeparatorsCollapse", "config\\\\multistage//demo.ini", "Config/Multistage/Demo.ini"},
        FindCase{"DotComponentsKeptAsWritten", "config\\.\\multistage\\..\\MULTISTAGE\\demo.ini",
                 "Config/./Multistage/../Multistage/Demo.ini"},
        FindCase{"MissingFile", "Config\\Multistage\\Other.ini", std::nullopt},
        FindCase{"MissingFolder", "Config\\Spacecraft\\Demo.ini", std::nullopt},
        FindCase{"FileUsedAsFolder", "Config\\Multistage\\Demo.ini\\x", std::nullopt}),
    [](const ::testing::TestParamInfo<FindCase>& testCase) { return std::string(testCase.param.name); });

// Two add-ons unpacked side by side, each with its own spelling of Config:
// a file is found below whichever folder holds it.
class TwoSpellingsOfOneFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.Write("Config/Rockets/Other.ini", "first add-on");
        folder_.Write("config/Rockets/DEMO.ini", "second add-on");
        folder_.Write("config/rockets/Third.ini", "third");
    }
    std::string Root() const { return folder_.path().string(); }
    ScratchFolder folder_;
};

TEST_F(TwoSpellingsOfOneFolder, EveryMatchOfEachLevelIsTried) {
    const struct {
        const char* request;
        const char* expected;  // below the root
    } cases[] = {
        {"CONFIG\\Rockets\\DEMO.ini", "config/Rockets/DEMO.ini"},
        {"CONFIG\\ROCKETS\\demo.ini", "config/Rockets/DEMO.ini"},
        {"CONFIG\\ROCKETS\\other.ini", "Config/Rockets/Other.ini"},
        {"Config\\Rockets\\third.ini", "config/rockets/Third.ini"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sim::FindHostPath(Root() + "\\" + c.request), Root() + "/" + c.expected) << c.request;
        EXPECT_EQ(sim::HostPathForWriting(Root() + "\\" + c.request), Root() + "/" + c.expected) << c.request;
    }
    EXPECT_EQ(sim::FindHostPath(Root() + "\\CONFIG\\Rockets\\None.ini"), std::nullopt);
}

// A folder read again for other spellings is kept; every change after that
// must still be seen: a spelling made, removed or renamed, the folder
// replaced under its path, and the same in a child process.
TEST(KeptFolders, ChangesAfterAFolderWasReadAreSeen) {
    ScratchFolder folder;
    folder.Write("Meshes/Demo/Kept.msh", "kept");
    const std::string root = folder.path().string();
    auto find = [&](const std::string& request) { return sim::FindHostPath(root + "\\" + request); };

    // Kept from the second read on.
    for (int search = 0; search < 2; ++search) {
        EXPECT_EQ(find("meshes\\demo\\late.msh"), std::nullopt) << "reads every folder on the way";
    }
    folder.Write("Meshes/Demo/LATE.msh", "late");
    EXPECT_EQ(find("meshes\\demo\\late.msh"), root + "/Meshes/Demo/LATE.msh") << "a spelling made since";
    std::filesystem::rename(root + "/Meshes/Demo/LATE.msh", root + "/Meshes/Demo/Late.MSH");
    EXPECT_EQ(find("meshes\\demo\\late.msh"), root + "/Meshes/Demo/Late.MSH") << "renamed since";
    std::filesystem::remove(root + "/Meshes/Demo/Late.MSH");
    EXPECT_EQ(find("meshes\\demo\\late.msh"), std::nullopt) << "removed since";

    // The folder above moved away and another put under its name: no event
    // tells the kept Demo of the new one, only that its path names another.
    std::filesystem::rename(root + "/Meshes", root + "/Old");
    folder.Write("Meshes/Demo/Other.msh", "other");
    EXPECT_EQ(find("meshes\\demo\\other.msh"), root + "/Meshes/Demo/Other.msh");
    EXPECT_EQ(find("meshes\\demo\\kept.msh"), std::nullopt);

    const pid_t child = ::fork();
    if (child == 0) {
        // What the parent keeps is no use here, and the child's reads must
        // not take the parent's news of changes.
        folder.Write("Meshes/Demo/CHILD.msh", "child");
        const bool seen = find("meshes\\demo\\child.msh") == root + "/Meshes/Demo/CHILD.msh";
        ::_exit(seen ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a child sees a change it made";
    EXPECT_EQ(find("meshes\\demo\\child.msh"), root + "/Meshes/Demo/CHILD.msh") << "the parent sees it too";
}

// A kept folder's names tell that a name is not in it without a stat(); a
// folder made under that very name afterwards must then be found, and win
// over the spelling found before, as it would in a folder read afresh.
TEST(KeptFolders, ANameMadeAsWrittenAfterItWasMissingIsFollowed) {
    ScratchFolder folder;
    folder.Write("Meshes/Demo/Sub/part.msh", "other spelling");
    const std::string root = folder.path().string();
    auto find = [&](const std::string& request) { return sim::FindHostPath(root + "\\" + request); };

    EXPECT_EQ(find("Meshes\\Demo\\sub\\PART.msh"), root + "/Meshes/Demo/Sub/part.msh");
    EXPECT_EQ(find("Meshes\\Demo\\sub\\none.msh"), std::nullopt);
    EXPECT_EQ(find("Meshes\\Demo\\sub\\none.msh"), std::nullopt) << "kept from the second read on";
    folder.Write("Meshes/Demo/sub/part.msh", "as written");
    EXPECT_EQ(find("Meshes\\Demo\\sub\\PART.msh"), root + "/Meshes/Demo/sub/part.msh");
    EXPECT_EQ(sim::HostPathForWriting(root + "\\Meshes\\Demo\\sub\\new.msh"), root + "/Meshes/Demo/sub/new.msh");
    std::filesystem::remove_all(root + "/Meshes/Demo/sub");
    EXPECT_EQ(find("Meshes\\Demo\\sub\\PART.msh"), root + "/Meshes/Demo/Sub/part.msh") << "removed again";
    EXPECT_EQ(sim::HostPathForWriting(root + "\\Meshes\\Demo\\sub\\new.msh"), root + "/Meshes/Demo/Sub/new.msh");
}

// What stat() said of a folder on the way is kept with the folder that
// holds it; a symbolic link's target may change with no change in that
// folder, so a link is asked again every time.
TEST(KeptFolders, AFolderReachedThroughALinkIsAskedAgain) {
    ScratchFolder folder;
    folder.Write("Store/First/Meshes/Demo/Kept.msh", "first");
    folder.Write("Host/Config/Vessels/None.cfg", "");
    const std::string root = folder.path().string();
    std::filesystem::create_directory_symlink(root + "/Store/First/Meshes", root + "/Host/Meshes");
    auto find = [&](const std::string& request) { return sim::FindHostPath(root + "\\Host\\" + request); };

    for (int search = 0; search < 3; ++search) {
        EXPECT_EQ(find("Meshes\\Demo\\none.msh"), std::nullopt) << "each search keeps more of the way";
    }
    // Nothing changes in Host, which holds the link.
    std::filesystem::rename(root + "/Store/First", root + "/Store/Old");
    folder.Write("Store/First/Meshes/Demo/NONE.msh", "second");
    EXPECT_EQ(find("Meshes\\Demo\\none.msh"), root + "/Host/Meshes/Demo/NONE.msh");
}

// Works in the folder for the test's life: relative paths start there, and
// no folder above it (the busy temporary folder) is read.
class WorkingIn {
public:
    explicit WorkingIn(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~WorkingIn() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

// A file missing from a folder is asked for again and again; the search of
// its folder is kept, and must answer as a search made afresh: another name
// found in another spelling, and a file made, renamed or removed since, in
// the folder or in another spelling of a folder on the way.
TEST(KeptFolders, ASearchKeptForAFolderAnswersAsAFreshOne) {
    ScratchFolder folder;
    folder.Write("Meshes/Demo/Kept.msh", "kept");
    const WorkingIn working(folder.path());
    auto find = [](const std::string& request) { return sim::FindHostPath("Meshes\\Demo\\" + request); };
    auto writing = [](const std::string& request) { return sim::HostPathForWriting("Meshes\\Demo\\" + request); };

    for (int search = 0; search < 3; ++search) EXPECT_EQ(find("none.msh"), std::nullopt);
    EXPECT_EQ(find("KEPT.MSH"), "Meshes/Demo/Kept.msh");
    EXPECT_EQ(writing("new.msh"), "Meshes/Demo/new.msh");
    EXPECT_EQ(writing("kept.msh"), "Meshes/Demo/Kept.msh");

    folder.Write("MESHES/Demo/none.msh", "beside");
    EXPECT_EQ(find("none.msh"), "MESHES/Demo/none.msh");
    std::filesystem::remove_all("MESHES");
    EXPECT_EQ(find("none.msh"), std::nullopt);

    folder.Write("Meshes/Demo/NONE.msh", "made since");
    EXPECT_EQ(find("none.msh"), "Meshes/Demo/NONE.msh");
    EXPECT_EQ(find("other.msh"), std::nullopt);
    std::filesystem::rename("Meshes/Demo/NONE.msh", "Meshes/Demo/None.Msh");
    EXPECT_EQ(find("none.msh"), "Meshes/Demo/None.Msh");
    std::filesystem::remove("Meshes/Demo/None.Msh");
    EXPECT_EQ(find("none.msh"), std::nullopt);
    folder.Write("Meshes/Demo/none.msh", "as written");
    EXPECT_EQ(find("none.msh"), "Meshes/Demo/none.msh");
}

// A folder on the way whose own folder is never read (its name has no
// letters, so no other spelling) is asked again before a kept search is
// used: here a link re-pointed, which no kept folder reports. So is the
// folder the path starts from.
TEST(KeptFolders, WhatNoKeptFolderVouchesForIsAskedAgain) {
    ScratchFolder folder;
    folder.Write("A/Meshes/Demo/Kept.msh", "first");
    folder.Write("B/Meshes/Demo/Part.msh", "second");
    folder.Write("Other/Meshes/Demo/Part.msh", "elsewhere");
    std::filesystem::create_directory_symlink(folder.path() / "A", folder.path() / "123");
    const WorkingIn working(folder.path());

    for (int search = 0; search < 3; ++search)
        EXPECT_EQ(sim::FindHostPath("123\\Meshes\\Demo\\part.msh"), std::nullopt);
    std::filesystem::remove("123");
    std::filesystem::create_directory_symlink(folder.path() / "B", "123");
    EXPECT_EQ(sim::FindHostPath("123\\Meshes\\Demo\\part.msh"), "123/Meshes/Demo/Part.msh");

    for (int search = 0; search < 3; ++search) EXPECT_EQ(sim::FindHostPath("Meshes\\Demo\\part.msh"), std::nullopt);
    std::filesystem::current_path("Other");
    EXPECT_EQ(sim::FindHostPath("Meshes\\Demo\\part.msh"), "Meshes/Demo/Part.msh");
}

TEST_F(TwoSpellingsOfOneFolder, NewFileGoesToFirstFolderThatResolves) {
    EXPECT_EQ(sim::HostPathForWriting(Root() + "\\CONFIG\\ROCKETS\\New.txt"), Root() + "/Config/Rockets/New.txt");
    EXPECT_EQ(sim::HostPathForWriting(Root() + "\\config\\ROCKETS\\New.txt"), Root() + "/config/Rockets/New.txt");
    std::FILE* file = PlatformOpenFile((Root() + "\\CONFIG\\rockets\\demo.INI").c_str(), "r");
    ASSERT_NE(file, nullptr);
    char text[32] = {};
    ASSERT_NE(std::fgets(text, sizeof text, file), nullptr);
    std::fclose(file);
    EXPECT_STREQ(text, "second add-on");
}

TEST_F(MixedCaseTree, RelativePathIsRelativeToCurrentDirectory) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    const std::optional<std::string> found = sim::FindHostPath("config\\multistage\\DEMO.ini");
    std::FILE* file = PlatformOpenFile("Config\\MultiStage\\demo.ini", "r");
    std::filesystem::current_path(previous);

    EXPECT_EQ(found, std::optional<std::string>("Config/Multistage/Demo.ini"));
    ASSERT_NE(file, nullptr);
    std::fclose(file);
}

TEST_F(MixedCaseTree, OpenForReadingFindsFileInAnyCase) {
    std::FILE* file = PlatformOpenFile((Root() + "\\meshes\\TWIN.msh").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    char text[16] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof(text) - 1, file), 5u);
    std::fclose(file);
    EXPECT_STREQ(text, "upper");

    EXPECT_EQ(PlatformOpenFile((Root() + "\\Meshes\\none.msh").c_str(), "r"), nullptr);
    EXPECT_EQ(PlatformOpenFile((Root() + "\\Meshes\\none.msh").c_str(), "r+"), nullptr) << "update needs a file";
    EXPECT_EQ(PlatformOpenFile(nullptr, "r"), nullptr);
    EXPECT_EQ(PlatformOpenFile((Root() + "\\Meshes\\Twin.msh").c_str(), nullptr), nullptr);
    EXPECT_EQ(PlatformOpenFile("", "r"), nullptr);
}

TEST_F(MixedCaseTree, WritingCreatesInResolvedFolderUnderNameAsGiven) {
    std::FILE* file = PlatformOpenFile((Root() + "\\config\\MULTISTAGE\\Telemetry.TXT").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("line 1\n", file);
    std::fclose(file);
    EXPECT_EQ(ReadAll(Root() + "/Config/Multistage/Telemetry.TXT"), "line 1\n");

    // Appending under another case goes to the same file, as it would where
    // the names were written; no second file appears.
    file = PlatformOpenFile((Root() + "\\Config\\Multistage\\telemetry.txt").c_str(), "a");
    ASSERT_NE(file, nullptr);
    std::fputs("line 2\n", file);
    std::fclose(file);
    EXPECT_EQ(ReadAll(Root() + "/Config/Multistage/Telemetry.TXT"), "line 1\nline 2\n");
    EXPECT_FALSE(std::filesystem::exists(Root() + "/Config/Multistage/telemetry.txt"));

    EXPECT_EQ(PlatformOpenFile((Root() + "\\NoFolder\\out.txt").c_str(), "w"), nullptr);
    EXPECT_EQ(sim::HostPathForWriting(Root() + "\\config\\New.txt"), Root() + "/Config/New.txt");
}

// GetModuleFileNameA places the program in the active world's host folder,
// where the modules cut it after the last separator to find Config\.
class ModuleFileName : public ::testing::Test {
protected:
    sim::World world;
    sim::ActiveWorldScope active{world};
};

TEST_F(ModuleFileName, ReportsProgramInHostFolderCutToBuffer) {
    ScratchFolder folder;
    sim::SetHostFolder(world, folder.path().string() + "/");
    const std::string program = folder.path().string() + "/padsim";
    EXPECT_EQ(world.hostFolder, folder.path().string()) << "trailing separator dropped";

    struct Case {
        std::uint32_t bufferSize;
        std::string expected;
    };
    const std::uint32_t n = static_cast<std::uint32_t>(program.size());
    for (const Case& c : {Case{256, program}, Case{n + 1, program}, Case{n, program.substr(0, n - 1)}, Case{1, ""}}) {
        char buffer[300];
        std::memset(buffer, '#', sizeof(buffer));
        EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, c.bufferSize), c.expected.size()) << c.bufferSize;
        EXPECT_EQ(std::string(buffer), c.expected) << c.bufferSize;
        EXPECT_EQ(buffer[c.bufferSize], '#') << c.bufferSize;
    }

    char untouched = '#';
    EXPECT_EQ(GetModuleFileNameA(nullptr, &untouched, 0), 0u);
    EXPECT_EQ(untouched, '#');
    EXPECT_EQ(GetModuleFileNameA(nullptr, nullptr, 10), 0u);

    char other[32] = "x";
    int someModule = 0;
    EXPECT_EQ(GetModuleFileNameA(&someModule, other, sizeof(other)), 0u) << "only the program has a path";
    EXPECT_STREQ(other, "");
}

TEST_F(ModuleFileName, HostFolderMadeAbsolute) {
    const std::string current = std::filesystem::current_path().string();
    EXPECT_EQ(sim::HostProgramPath(), current + "/padsim") << "a world without a folder yet";

    sim::SetHostFolder(world, "/");
    EXPECT_EQ(sim::HostProgramPath(), "/padsim");

    sim::SetHostFolder(world, "relative/folder");
    EXPECT_EQ(world.hostFolder, current + "/relative/folder");

    sim::SetHostFolder(world, "");
    EXPECT_EQ(world.hostFolder, current);
}

TEST_F(ModuleFileName, EachWorldHasItsOwnFolder) {
    sim::SetHostFolder(world, "/first");
    {
        sim::World scratch;
        sim::ActiveWorldScope inner(scratch);
        sim::SetHostFolder(scratch, "/second");
        EXPECT_EQ(sim::HostProgramPath(), "/second/padsim");
    }
    EXPECT_EQ(sim::HostProgramPath(), "/first/padsim") << "the world before is active again";
    sim::SetActiveWorld(nullptr);
    EXPECT_EQ(sim::HostProgramPath(), std::filesystem::current_path().string() + "/padsim");
}

}  // namespace
