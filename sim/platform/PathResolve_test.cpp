/*
 * Builds small folder trees on disk, makes a world active over them, and checks which real path a
 * request with backslashes or other letter case leads to. The path fixtures share a base that puts
 * Host/ in a scratch folder and names it as the host folder of the active world, so the lookups
 * find that folder through the world instead of an argument. Some tests ask the lookup functions
 * directly, others go through PlatformOpenFile to show that opening and writing follow the same
 * rules. The last fixture checks the program path, which is built from the same host folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "PathResolve.h"
#include "Platform.h"
#include "platform/HostFolder.h"
#include "test_support/ReadFile.h"
#include "test_support/ScratchFolder.h"

namespace {

using test_support::ReadFile;
using test_support::ScratchFolder;

// A host folder written on a case-insensitive file system: the names in the
// configurations do not match the letter case on disk. Host/ in a scratch
// folder is the active world's host folder.
class HostFolderTest : public ::testing::Test {
protected:
    // Fixtures that override this call it first, so the host folder is set before they write any
    // file below it.
    void SetUp() override { sim::SetHostFolder(world_, Root()); }
    std::string Root() const { return (folder_.path() / "Host").string(); }
    std::string Write(const std::string& relative, const std::string& text) const {
        return folder_.Write("Host/" + relative, text);
    }
    ScratchFolder folder_;
    sim::World world_;
    // Declared after world_, which it refers to: members are built in order and destroyed in
    // reverse, so the world outlives its time as the active one.
    sim::ActiveWorldScope active_{world_};
};

class MixedCaseTree : public HostFolderTest {
protected:
    void SetUp() override {
        HostFolderTest::SetUp();
        Write("Config/Multistage/Demo.ini", "[MISC]\n");
        // The next two names differ only in case, so the tree needs a case-sensitive file system.
        // In byte order 'T' comes before 't', which decides the choice when neither is spelled as
        // requested.
        Write("Meshes/Twin.msh", "upper");
        Write("Meshes/twin.msh", "lower");
        Write("Scenarios/Pad Test/Launch.scn", "scenario");
        Write("Store/Shared Meshes/Part.msh", "linked");
        // Comes after the writes because both the link's target and the Meshes folder that holds
        // the link must already be there.
        std::filesystem::create_directory_symlink(Root() + "/Store/Shared Meshes", Root() + "/Meshes/Linked");
    }
};

struct FindCase {
    const char* name;
    const char* request;                  // below the root
    // No value means that the request must resolve to nothing.
    std::optional<std::string> expected;  // below the root
};

// GoogleTest finds this by argument type and prints the case's name in its messages instead of the
// bytes of the struct.
void PrintTo(const FindCase& c, std::ostream* out) { *out << c.name; }

class FindHostPathCases : public MixedCaseTree, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindHostPathCases, ResolvesEachComponent) {
    const FindCase& c = GetParam();
    // The backslash before the request makes even the exact spellings pass through the separator
    // mapping before they can be found.
    const std::optional<std::string> found = sim::FindHostPath(Root() + "\\" + c.request);
    EXPECT_EQ(sim::FindInHostFolder(Root(), c.request), found) << "the host folder given or the active world's";
    if (!c.expected) {
        EXPECT_EQ(found, std::nullopt);
        // When nothing is found, ResolveHostPath still gives a path: the request with its
        // separators turned and its letter case untouched.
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
        FindCase{"LinkFollowedInAnyCase", "MESHES\\linked\\part.MSH", "Meshes/Linked/Part.msh"},
        FindCase{"MissingFile", "Config\\Multistage\\Other.ini", std::nullopt},
        FindCase{"MissingFolder", "Config\\Spacecraft\\Demo.ini", std::nullopt},
        FindCase{"FileUsedAsFolder", "Config\\Multistage\\Demo.ini\\x", std::nullopt}),
    [](const ::testing::TestParamInfo<FindCase>& testCase) { return std::string(testCase.param.name); });

// Lives outside the fixtures because the listener is a plain function that receives just the
// folder. A test clears it before it installs the listener.
std::vector<std::string> foldersRead;
void NoteFolderRead(const std::string& folder) { foldersRead.push_back(folder); }

// The host folder is a name of this file system, taken as written: a path
// that spells it otherwise is not below it, and a search for a missing file
// reads the folders below it, never the one that holds it.
TEST_F(MixedCaseTree, OnlyNamesBelowTheHostFolderMatchInAnyCase) {
    // The active host folder is compared byte for byte with the start of the path. HOST differs
    // from Host, so no search is started.
    EXPECT_EQ(sim::FindHostPath(folder_ / "HOST\\Config\\Multistage\\Demo.ini"), std::nullopt);

    foldersRead.clear();
    const sim::FolderReadListener previous = sim::SetFolderReadListener(&NoteFolderRead);
    EXPECT_EQ(sim::FindHostPath(Root() + "\\CONFIG\\Multistage\\none.ini"), std::nullopt);
    EXPECT_EQ(sim::FindInHostFolder(Root(), "CONFIG\\Multistage\\none.ini"), std::nullopt);
    sim::SetFolderReadListener(previous);
    // The order shows the search backing out. Root is read to turn CONFIG into Config; Multistage
    // exists as written, so its own folder is read next for none.ini; only after that fails is
    // Config read for other spellings of Multistage. The second lookup adds nothing, since the
    // world has kept all three lists.
    EXPECT_EQ(foldersRead, (std::vector<std::string>{Root(), Root() + "/Config/Multistage", Root() + "/Config"}))
        << "each folder on the way read once, the folder above the host folder never";

    // Outside the host folder a path is taken as written.
    ScratchFolder elsewhere;
    const std::string file = elsewhere.Write("Other/File.txt", "x");
    EXPECT_EQ(sim::FindHostPath(file), file);
    EXPECT_EQ(sim::FindHostPath(elsewhere / "other/FILE.txt"), std::nullopt);
    // Outside the host folder a new file needs just an existing parent, spelled exactly; the next
    // line fails because other is not Other.
    EXPECT_EQ(sim::HostPathForWriting(elsewhere / "Other/New.txt"), elsewhere / "Other/New.txt");
    EXPECT_EQ(sim::HostPathForWriting(elsewhere / "other/New.txt"), std::nullopt);

    // The NUL is added as a string of length one, since a literal would end there. Without the
    // check for it, the C call that tests for existence would stop at the NUL and find Demo.ini.
    EXPECT_EQ(sim::FindHostPath(Root() + "/Config/Multistage/Demo.ini" + std::string(1, '\0') + "x"), std::nullopt)
        << "a NUL byte ends no name";
}

// A world reads each folder once: a missing file is looked for at every
// load. A file written through the host drops what it read, and another
// world reads afresh.
TEST_F(HostFolderTest, AWorldReadsAFolderOnceUntilItWritesAFile) {
    Write("Meshes/Demo/Kept.msh", "kept");
    auto find = [&](const std::string& request) { return sim::FindHostPath(Root() + "\\" + request); };
    foldersRead.clear();
    const sim::FolderReadListener previous = sim::SetFolderReadListener(&NoteFolderRead);
    EXPECT_EQ(find("meshes\\demo\\late.msh"), std::nullopt);
    // Three reads at this point: Root for meshes, Meshes for demo, and Demo for late.msh.
    const std::size_t readOnce = foldersRead.size();
    EXPECT_EQ(find("meshes\\demo\\late.msh"), std::nullopt);
    // A different file in the same folder costs no read either: what is kept is the folder's
    // names, not the outcome of a request.
    EXPECT_EQ(find("meshes\\demo\\other.msh"), std::nullopt);
    EXPECT_EQ(foldersRead.size(), readOnce) << "no folder read again";
    sim::SetFolderReadListener(previous);

    // This write goes straight to disk, so the world's kept names do not include LATE.msh. Opening
    // Log.txt for writing through the host is what makes the next lookup read the folder again.
    Write("Meshes/Demo/LATE.msh", "late");
    std::FILE* written = PlatformOpenFile((Root() + "\\Meshes\\Demo\\Log.txt").c_str(), "w");
    ASSERT_NE(written, nullptr);
    std::fclose(written);
    EXPECT_EQ(find("meshes\\demo\\late.msh"), Root() + "/Meshes/Demo/LATE.msh") << "after a file written";

    // The lookup just above made the first world keep the spelling LATE.msh. After this rename on
    // disk, only a fresh read can give Late.MSH, so the expected text tells the two apart.
    std::filesystem::rename(Root() + "/Meshes/Demo/LATE.msh", Root() + "/Meshes/Demo/Late.MSH");
    {
        sim::World other;
        const sim::ActiveWorldScope active(other);
        sim::SetHostFolder(other, Root());
        EXPECT_EQ(find("meshes\\demo\\late.msh"), Root() + "/Meshes/Demo/Late.MSH") << "in another world";
    }
    // The inner scope has ended, so this clears the names of world_, the active world again.
    sim::ForgetFolderNames();
    EXPECT_EQ(find("meshes\\demo\\late.msh"), Root() + "/Meshes/Demo/Late.MSH") << "once forgotten";

    // A relative path's folders name others once the current folder moves.
    ScratchFolder elsewhere;
    elsewhere.Write("Meshes/Demo/LATE.msh", "elsewhere");
    const std::filesystem::path working = std::filesystem::current_path();
    std::filesystem::current_path(Root());
    // The same request is made from two current folders whose files differ in spelling, so each
    // result shows which folder was read. Both are compared only after the working folder, which
    // the whole process shares, is put back.
    const std::optional<std::string> here = sim::FindHostPath("meshes\\demo\\late.msh");
    std::filesystem::current_path(elsewhere.path());
    const std::optional<std::string> there = sim::FindHostPath("meshes\\demo\\late.msh");
    std::filesystem::current_path(working);
    EXPECT_EQ(here, "Meshes/Demo/Late.MSH");
    EXPECT_EQ(there, "Meshes/Demo/LATE.msh");
}

// Two add-ons unpacked side by side, each with its own spelling of Config:
// a file is found below whichever folder holds it.
class TwoSpellingsOfOneFolder : public HostFolderTest {
protected:
    // Three separate folders result: Config/Rockets, config/Rockets and config/rockets, with one
    // file in each, so a request can match at one level and still fail further down.
    void SetUp() override {
        HostFolderTest::SetUp();
        Write("Config/Rockets/Other.ini", "first add-on");
        Write("config/Rockets/DEMO.ini", "second add-on");
        Write("config/rockets/Third.ini", "third");
    }
};

// The last request backs out twice. Config/Rockets exists as written but lacks third.ini; the
// search goes on to config, where Rockets holds just DEMO.ini, and then to rockets, where
// Third.ini matches.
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
        // A path for writing is first searched for as an existing file, so a match in a later
        // folder wins over a new file in the first one.
        EXPECT_EQ(sim::HostPathForWriting(Root() + "\\" + c.request), Root() + "/" + c.expected) << c.request;
    }
    EXPECT_EQ(sim::FindHostPath(Root() + "\\CONFIG\\Rockets\\None.ini"), std::nullopt);
}

TEST_F(TwoSpellingsOfOneFolder, NewFileGoesToFirstFolderThatResolves) {
    // No folder holds New.txt, so a second search lets the last component be missing and takes the
    // first folder reached. CONFIG gives Config before config; in the next line config exists as
    // written and is therefore tried first.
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
    std::filesystem::current_path(Root());
    // The result stays relative, without Root() in front, as the check below expects.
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
    // One byte less than the array is read and the array starts zeroed, so the text is terminated
    // for the comparison. The five bytes are "upper", the content of Twin.msh.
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
    // Read after the file is closed, since the text may sit in the stream's buffer until then.
    EXPECT_EQ(ReadFile(Root() + "/Config/Multistage/Telemetry.TXT"), "line 1\n");

    // Appending under another case goes to the same file, as it would where
    // the names were written; no second file appears.
    file = PlatformOpenFile((Root() + "\\Config\\Multistage\\telemetry.txt").c_str(), "a");
    ASSERT_NE(file, nullptr);
    std::fputs("line 2\n", file);
    std::fclose(file);
    // The first open searched Multistage before Telemetry.TXT existed. The append finds that file
    // under its other spelling only because opening for writing dropped the names kept from that
    // search.
    EXPECT_EQ(ReadFile(Root() + "/Config/Multistage/Telemetry.TXT"), "line 1\nline 2\n");
    EXPECT_FALSE(std::filesystem::exists(Root() + "/Config/Multistage/telemetry.txt"));

    // Only the last component may be missing: a missing folder is not created and the open fails.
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
    // The size counts the terminating NUL. With n + 1 the whole path fits, with n it loses its
    // last character, and with 1 only the NUL remains and the result is 0. The first case needs a
    // scratch path shorter than 256 characters.
    for (const Case& c : {Case{256, program}, Case{n + 1, program}, Case{n, program.substr(0, n - 1)}, Case{1, ""}}) {
        char buffer[300];
        std::memset(buffer, '#', sizeof(buffer));
        EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, c.bufferSize), c.expected.size()) << c.bufferSize;
        EXPECT_EQ(std::string(buffer), c.expected) << c.bufferSize;
        // The byte just past the stated size must keep its fill, which shows that nothing is
        // written beyond it. The array is larger than the largest size for this reason.
        EXPECT_EQ(buffer[c.bufferSize], '#') << c.bufferSize;
    }

    char untouched = '#';
    EXPECT_EQ(GetModuleFileNameA(nullptr, &untouched, 0), 0u);
    EXPECT_EQ(untouched, '#');
    EXPECT_EQ(GetModuleFileNameA(nullptr, nullptr, 10), 0u);

    char other[32] = "x";
    // Its address serves as a handle that is not null. The buffer starts as "x", so the empty text
    // below shows that it was written to.
    int someModule = 0;
    EXPECT_EQ(GetModuleFileNameA(&someModule, other, sizeof(other)), 0u) << "only the program has a path";
    EXPECT_STREQ(other, "");
}

TEST_F(ModuleFileName, HostFolderMadeAbsolute) {
    const std::string current = std::filesystem::current_path().string();
    EXPECT_EQ(sim::HostProgramPath(), current + "/padsim") << "a world without a folder yet";

    sim::SetHostFolder(world, "/");
    // The root already ends in a separator, so no second one may appear before the program name.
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
        // Makes scratch active until the block ends, then hands back to the world before it;
        // declared after scratch so that it ends first.
        sim::ActiveWorldScope inner(scratch);
        sim::SetHostFolder(scratch, "/second");
        EXPECT_EQ(sim::HostProgramPath(), "/second/padsim");
    }
    EXPECT_EQ(sim::HostProgramPath(), "/first/padsim") << "the world before is active again";
    // With no active world at all, the program path falls back to the current folder, as it does
    // for a world without a folder.
    sim::SetActiveWorld(nullptr);
    EXPECT_EQ(sim::HostProgramPath(), std::filesystem::current_path().string() + "/padsim");
}

}  // namespace
