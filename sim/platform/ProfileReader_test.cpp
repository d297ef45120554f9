/*
 * Tests the profile calls GetPrivateProfileStringA and GetPrivateProfileIntA, and the parser and
 * file memory behind them, on small files written to scratch folders. Two tables of cases pin down
 * the reading rules and the list of section names; the plain tests then cover files that change,
 * open reads, text set in memory, name lookup, encodings, line numbers and recorded lookups. The
 * remembered files, the missing-file listener and the lookup recording are reached without any
 * handle, so tests share them. That is why a test that installs a listener puts the former one
 * back, and why several end by forgetting the files read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "Platform.h"
#include "ProfileFile.h"
#include "platform/HostFolder.h"
#include "platform/MissingFiles.h"
#include "test_support/ScratchFolder.h"

namespace {

using test_support::ScratchFolder;

// The order of the lines matters as much as their text. The keys up to CrOnly and AfterCr belong
// to the first Misc section, also those below the header that lacks its bracket; the lone carriage
// return after AfterCr is what lets the second misc header start a line of its own. New keys for
// Misc must go above that header, since what stands under it is never read.
const char* const kProfileText =
    "; a comment line\n"
    "   ; an indented comment\n"
    "loose=before any section\n"
    "[Misc]\n"
    "Plain=value\n"
    "Padded =   spaced out  \t\n"
    "Crlf=windows\r\n"
    "Quoted=\"  keep blanks  \"\n"
    "Single='single'\n"
    "Mismatched=\"half'\n"
    "LoneQuote=\"\n"
    "Empty=\n"
    "EmptyQuotes=\"\"\n"
    "Number=42\n"
    "Negative=  -17\n"
    "Signed=+8\n"
    "Trailing=12abc\n"
    "NotNumber=abc\n"
    "Huge=99999999999\n"
    "Tiny=-99999999999\n"
    "QuotedNumber=\"7\"\n"
    "Duplicate=first\n"
    "duplicate=second\n"
    "Inline=a ; not a comment\n"
    "Equals=a=b\n"
    "Long=0123456789\n"
    ";Commented=hidden\n"
    "  Indented = yes\n"
    "Hex=0x1F\n"
    "[Unclosed\n"
    "UnderUnclosed=still in Misc\n"
    "CrOnly=first\rAfterCr=second\r"
    "[misc]\n"
    "DUPLICATE=third\n"
    "Merged=from the second header\n"
    "[ Spaced Section ]\n"
    "Key=spaced\n"
    "[Other]\n"
    "Plain=other";  // no newline at the end

// Chooses which of the two profile functions a case calls, and with it which of the default and
// expected fields count.
enum class Call { Text, Integer };

// One lookup and its answer. The defaults describe an ordinary text lookup in Misc, so a row names
// only what differs. Designated initializers must follow the order of declaration, so moving a
// field here means reordering the rows that use it.
struct ProfileCase {
    const char* name;
    Call call = Call::Text;
    const char* section = "Misc";
    // Null unless a row sets it, so a row that leaves the key out tests a null key.
    const char* key = nullptr;
    const char* defaultText = "default";
    // Differs from 0 so that a value without digits, which reads as 0, can be told from a missing
    // or empty one, which gives this default.
    int defaultInt = 5;
    // Must stay below the 300 bytes of the test's buffer, because the test also looks at the byte
    // with this index.
    std::uint32_t bufferSize = 256;
    // Must not be null: its length is taken to check the returned count.
    const char* expectedText = "";
    int expectedInt = 0;
    bool missingFile = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages; without it the struct would be shown as raw bytes.
void PrintTo(const ProfileCase& c, std::ostream* out) { *out << c.name; }

// Shares one folder and one file among all its cases. That works because the cases only read; a
// case that wrote to the file would change the answers of those after it.
class ProfileRules : public ::testing::TestWithParam<ProfileCase> {
protected:
    // Runs once, before the first case of the suite, not before each one.
    static void SetUpTestSuite() {
        folder_ = std::make_unique<ScratchFolder>();
        file_ = folder_->Write("Config/Rules.ini", kProfileText);
    }
    static void TearDownTestSuite() {
        // The folder goes first and the remembered text after it, so nothing read from Rules.ini
        // is left to answer a later test.
        folder_.reset();
        sim::ForgetProfileFiles();
    }
    static std::unique_ptr<ScratchFolder> folder_;
    static std::string file_;
};

// Held by pointer so that the folder is created when the suite starts and removed when it ends,
// instead of during static initialization and at program exit.
std::unique_ptr<ScratchFolder> ProfileRules::folder_;
std::string ProfileRules::file_;

TEST_P(ProfileRules, AnswersAsTheProfileFunctionsDo) {
    const ProfileCase& c = GetParam();
    // The folder exists in both cases; only the file Absent.ini is never written, so the lookup
    // fails on the file and not on its path.
    const std::string file = c.missingFile ? *folder_ / "Config/Absent.ini" : file_;

    if (c.call == Call::Integer) {
        // The function returns an unsigned number, so -17 arrives as 4294967279; the cast below
        // turns it back before the comparison.
        const unsigned int result = GetPrivateProfileIntA(c.section, c.key, c.defaultInt, file.c_str());
        EXPECT_EQ(static_cast<int>(result), c.expectedInt);
        return;
    }

    // Bytes past the buffer the caller declared must stay untouched.
    char buffer[300];
    // The filler also shows where writing stopped: any byte that no longer holds '#' was written
    // by the call.
    std::memset(buffer, '#', sizeof(buffer));
    const std::uint32_t copied =
        GetPrivateProfileStringA(c.section, c.key, c.defaultText, buffer, c.bufferSize, file.c_str());
    // With no room at all not even a terminator is written. The case must end here, because the
    // buffer then holds no NUL and a string comparison would run past its end.
    if (c.bufferSize == 0) {
        EXPECT_EQ(copied, 0u);
        EXPECT_EQ(buffer[0], '#');
        return;
    }
    EXPECT_STREQ(buffer, c.expectedText);
    // The count leaves out the terminator and tells what was copied, not what the file holds: Long
    // cut to a buffer of 10 gives 9, not 10.
    EXPECT_EQ(copied, std::strlen(c.expectedText));
    // The first byte after the declared size. For ExactFit the ten digits and the NUL fill indexes
    // 0 to 10, and index 11 must still be '#'.
    EXPECT_EQ(buffer[c.bufferSize], '#');
}

// Two groups of rows rest on arithmetic. A text buffer of n bytes holds at most n - 1 characters,
// so Long, with its ten digits, fits in 11 bytes and loses its last digit in 10. Integers wrap
// modulo 2^32: 99999999999 less 23 times 4294967296 leaves 1215752191, and the negative number
// gives the same with its sign turned. The names become part of the test names, so they must be
// unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Profile, ProfileRules,
    ::testing::Values(
        ProfileCase{.name = "NamesIgnoreCase", .section = "MISC", .key = "plain", .expectedText = "value"},
        ProfileCase{.name = "SectionsKeptApart", .section = "Other", .key = "Plain", .expectedText = "other"},
        ProfileCase{.name = "BlanksAroundValueRemoved", .key = "Padded", .expectedText = "spaced out"},
        ProfileCase{.name = "CarriageReturnRemoved", .key = "Crlf", .expectedText = "windows"},
        ProfileCase{.name = "DoubleQuotesRemovedBlanksInsideKept", .key = "Quoted", .expectedText = "  keep blanks  "},
        ProfileCase{.name = "SingleQuotesRemoved", .key = "Single", .expectedText = "single"},
        ProfileCase{.name = "MismatchedQuotesKept", .key = "Mismatched", .expectedText = "\"half'"},
        ProfileCase{.name = "LoneQuoteKept", .key = "LoneQuote", .expectedText = "\""},
        ProfileCase{.name = "EmptyValueIsEmptyNotDefault", .key = "Empty", .expectedText = ""},
        ProfileCase{.name = "EmptyQuotesGiveEmpty", .key = "EmptyQuotes", .expectedText = ""},
        ProfileCase{.name = "MissingKeyGivesDefault", .key = "Absent", .expectedText = "default"},
        ProfileCase{
            .name = "MissingSectionGivesDefault", .section = "Nowhere", .key = "Plain", .expectedText = "default"},
        ProfileCase{.name = "MissingFileGivesDefault", .key = "Plain", .expectedText = "default", .missingFile = true},
        ProfileCase{.name = "NullDefaultIsEmpty", .key = "Absent", .defaultText = nullptr, .expectedText = ""},
        ProfileCase{.name = "FirstDuplicateKeyWins", .key = "Duplicate", .expectedText = "first"},
        // What Windows reads in three kinds of file an author does write: a
        // copied section, a header without its ']' and old Mac line ends.
        ProfileCase{.name = "RepeatedSectionNeverRead", .section = "misc", .key = "Merged", .expectedText = "default"},
        ProfileCase{.name = "RepeatedSectionKeepsTheFirstValue",
                    .section = "MISC",
                    .key = "Duplicate",
                    .expectedText = "first"},
        ProfileCase{.name = "HeaderWithoutBracketIsNoHeader", .key = "UnderUnclosed", .expectedText = "still in Misc"},
        ProfileCase{.name = "HeaderWithoutBracketOpensNoSection",
                    .section = "Unclosed",
                    .key = "UnderUnclosed",
                    .expectedText = "default"},
        ProfileCase{.name = "CarriageReturnAloneEndsALine", .key = "AfterCr", .expectedText = "second"},
        ProfileCase{.name = "CarriageReturnAloneEndsTheValue", .key = "CrOnly", .expectedText = "first"},
        ProfileCase{.name = "CommentIsNoKey", .key = ";Commented", .expectedText = "default"},
        ProfileCase{.name = "NoInlineComments", .key = "Inline", .expectedText = "a ; not a comment"},
        ProfileCase{.name = "ValueMayHoldEquals", .key = "Equals", .expectedText = "a=b"},
        ProfileCase{.name = "IndentedKeyTrimmed", .key = "Indented", .expectedText = "yes"},
        ProfileCase{.name = "SectionNameTrimmed", .section = "spaced section", .key = "Key", .expectedText = "spaced"},
        ProfileCase{.name = "KeysBeforeAnyHeaderAreTheEmptySection",
                    .section = "",
                    .key = "loose",
                    .expectedText = "before any section"},
        ProfileCase{.name = "AskedNamesTrimmed", .section = " Misc\t", .key = " Plain ", .expectedText = "value"},
        ProfileCase{.name = "DefaultLosesTrailingSpaces",
                    .key = "Absent",
                    .defaultText = " default  ",
                    .expectedText = " default"},
        ProfileCase{.name = "NullKeyOfMissingSectionGivesDefault",
                    .section = "Nowhere",
                    .key = nullptr,
                    .expectedText = "default"},
        ProfileCase{.name = "ExactFit", .key = "Long", .bufferSize = 11, .expectedText = "0123456789"},
        ProfileCase{.name = "CutToBuffer", .key = "Long", .bufferSize = 10, .expectedText = "012345678"},
        ProfileCase{.name = "BufferOfOneHoldsTerminator", .key = "Long", .bufferSize = 1, .expectedText = ""},
        ProfileCase{.name = "BufferOfZeroUntouched", .key = "Long", .bufferSize = 0},
        ProfileCase{.name = "DefaultCutToBuffer", .key = "Absent", .bufferSize = 4, .expectedText = "def"},
        ProfileCase{.name = "IntPlain", .call = Call::Integer, .key = "NUMBER", .expectedInt = 42},
        ProfileCase{.name = "IntNegativeAfterBlanks", .call = Call::Integer, .key = "Negative", .expectedInt = -17},
        ProfileCase{.name = "IntPlusSign", .call = Call::Integer, .key = "Signed", .expectedInt = 8},
        ProfileCase{.name = "IntLeadingDigitsOnly", .call = Call::Integer, .key = "Trailing", .expectedInt = 12},
        ProfileCase{.name = "IntNoNumberIsZero", .call = Call::Integer, .key = "NotNumber", .expectedInt = 0},
        ProfileCase{.name = "IntEmptyGivesDefault", .call = Call::Integer, .key = "Empty", .expectedInt = 5},
        ProfileCase{.name = "IntHexadecimal", .call = Call::Integer, .key = "Hex", .expectedInt = 31},
        ProfileCase{.name = "IntMissingKeyGivesDefault", .call = Call::Integer, .key = "Absent", .expectedInt = 5},
        ProfileCase{.name = "IntMissingFileGivesDefault",
                    .call = Call::Integer,
                    .key = "Number",
                    .expectedInt = 5,
                    .missingFile = true},
        ProfileCase{.name = "IntNullKeyGivesDefault", .call = Call::Integer, .key = nullptr, .expectedInt = 5},
        ProfileCase{.name = "IntOverflowWrapsHigh", .call = Call::Integer, .key = "Huge", .expectedInt = 1215752191},
        ProfileCase{.name = "IntOverflowWrapsLow", .call = Call::Integer, .key = "Tiny", .expectedInt = -1215752191},
        ProfileCase{.name = "IntQuotesRemoved", .call = Call::Integer, .key = "QuotedNumber", .expectedInt = 7}),
    [](const ::testing::TestParamInfo<ProfileCase>& testCase) { return std::string(testCase.param.name); });

// Windows' enumeration form: a null section lists the names of the file's
// sections, each ended by a NUL and the list by one more. Each buffer size
// cuts the list at another place.
struct SectionListCase {
    const char* name;
    // Must stay below the 80 bytes of the test's buffer, since the byte with this index is checked
    // as well.
    std::uint32_t bufferSize;
    // Built with an explicit length, because a string made from a plain literal would end at its
    // first NUL. For a size of 0 it holds the filler byte instead, which shows that nothing was
    // written.
    std::string expected;  // the bytes written, NULs included
    // The return value: the bytes of the list without its closing NUL. The four names of three
    // letters, each with its NUL, make 16. A list that is cut returns the size less 2, so 7 bytes
    // give 5; a list of 17 bytes in a buffer of exactly 17 counts as cut and gives 15, though all
    // its bytes are there.
    std::uint32_t count;
};

void PrintTo(const SectionListCase& c, std::ostream* out) { *out << c.name; }

// Needs no shared state: each case writes its own file, unlike ProfileRules.
class SectionNameListing : public ::testing::TestWithParam<SectionListCase> {};

TEST_P(SectionNameListing, ListsEveryHeaderInFileOrder) {
    using namespace std::string_literals;
    const SectionListCase& c = GetParam();
    ScratchFolder folder;
    // A repeated section is listed each time it appears, as written; an
    // empty name is left out; a name is listed up to a NUL byte it holds.
    const std::string file =
        folder.Write("list.ini", "k=outside\n[One]\nk=1\n[two]\n[ONE]\nm=2\n[]\nx=1\n[Thr\0ee]\nz=3\n"s);
    // Larger than the largest size in the table, 64, so that the byte just past the declared size
    // can be read.
    char buffer[80];
    std::memset(buffer, '#', sizeof(buffer));
    // The key "k" is in the file and a default is given, yet neither may influence the answer: a
    // null section alone selects the list of names.
    const std::uint32_t count = GetPrivateProfileStringA(nullptr, "k", "default", buffer, c.bufferSize, file.c_str());
    EXPECT_EQ(count, c.count);
    // Compares by length, not as a C string, so that the NULs between and after the names are
    // checked too.
    EXPECT_EQ(std::string(buffer, c.expected.size()), c.expected);
    EXPECT_EQ(buffer[c.bufferSize], '#') << "written past the buffer";
    sim::ForgetProfileFiles();
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SectionNameListing,
    ::testing::Values(SectionListCase{"Whole", 64, std::string("One\0two\0ONE\0Thr\0\0", 17), 16},
                      SectionListCase{"RoomJustForTheLastNul", 18, std::string("One\0two\0ONE\0Thr\0\0", 17), 16},
                      SectionListCase{"AnExactFitIsAnsweredAsCut", 17, std::string("One\0two\0ONE\0Thr\0\0", 17), 15},
                      SectionListCase{"CutInsideAName", 7, std::string("One\0t\0\0", 7), 5},
                      SectionListCase{"TwoBytesHoldTheEmptyList", 2, std::string("\0\0", 2), 0},
                      SectionListCase{"OneByteHoldsOneNul", 1, std::string("\0", 1), 0},
                      SectionListCase{"ZeroBytesUntouched", 0, "#", 0}),
    [](const ::testing::TestParamInfo<SectionListCase>& testCase) { return std::string(testCase.param.name); });

// Stands outside the tests because RecordMissing, a plain function, has nowhere else to put its
// results. It keeps what earlier tests added, so a test clears it before installing the listener.
std::vector<std::string> missingReported;
// Copies the name into a string of its own, so the entry stays valid after the viewed text is
// gone.
void RecordMissing(std::string_view asked, std::string_view) { missingReported.emplace_back(asked); }

TEST(ProfileFiles, NoFileOrNoSectionListsNothingAndReportsNothing) {
    ScratchFolder folder;
    // A file with keys but no header: it can be opened, yet it has no section name to list.
    const std::string keysOnly = folder.Write("keys.ini", "a=1\nb=2\n");
    const std::string missing = folder / "none.ini";
    missingReported.clear();
    // The former listener is kept and put back at the end, because the setting outlasts this test.
    // The checks in between are EXPECTs, which do not leave the test on failure, so that step is
    // still reached.
    const sim::MissingFileListener previous = sim::SetMissingFileListener(&RecordMissing);
    for (const std::string& file : {keysOnly, missing}) {
        char buffer[16];
        std::memset(buffer, '#', sizeof(buffer));
        EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "default", buffer, sizeof(buffer), file.c_str()), 0u);
        // With nothing to list a single NUL is written, so the second byte keeps its filler. The
        // default text is not copied either, though a lookup by key would give it.
        EXPECT_EQ(buffer[0], '\0') << file;
        EXPECT_EQ(buffer[1], '#') << file;
    }
    // A null buffer with a size of 16 must be answered with 0 and not written to.
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "default", nullptr, 16, keysOnly.c_str()), 0u);
    // The lookups that follow the listing report the missing file.
    EXPECT_TRUE(missingReported.empty());
    sim::SetMissingFileListener(previous);
    sim::ForgetProfileFiles();
}

TEST(ProfileFiles, ByteOrderMarkAndNulByteHandled) {
    ScratchFolder folder;
    // An array, not a pointer, so that sizeof counts the bytes beyond the NUL inside the text; one
    // is taken off below for the literal's own terminator.
    static const char text[] = "\xEF\xBB\xBF[First]\nA=one\nB=two\0three\n";
    const std::string file = folder.Write("bom.ini", std::string(text, sizeof(text) - 1));
    char buffer[64];
    // Succeeds only if the three bytes of the mark are skipped; otherwise the first line would not
    // begin with '[' and the section would not be found.
    GetPrivateProfileStringA("First", "A", "", buffer, sizeof(buffer), file.c_str());
    EXPECT_STREQ(buffer, "one");
    // The value ends at the NUL inside the line: 3 characters are returned and "three" is lost.
    EXPECT_EQ(GetPrivateProfileStringA("First", "B", "", buffer, sizeof(buffer), file.c_str()), 3u);
    EXPECT_STREQ(buffer, "two");
}

TEST(ProfileFiles, ChangedFileIsReadAgain) {
    ScratchFolder folder;
    sim::World world;
    // Declared after the world, so it is destroyed before it and never refers to a world that is
    // gone.
    const sim::ActiveWorldScope active(world);
    sim::SetHostFolder(world, folder.path().string());
    const std::string file = folder.Write("Config/Changing.ini", "[S]\nK=aaaa\n");
    // Opens no ProfileRead, so each call checks the file on disk afresh.
    auto read = [&] {
        char buffer[64];
        GetPrivateProfileStringA("S", "K", "missing", buffer, sizeof(buffer), file.c_str());
        return std::string(buffer);
    };

    EXPECT_EQ(read(), "aaaa");
    const auto first = sim::ProfileDocumentFor(file);
    // An ASSERT, because the document is dereferenced further down, after the file has changed.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(sim::ProfileDocumentFor(file), first) << "an unchanged file is answered from memory";

    // Same size, saved later: only the timestamp tells.
    const auto written = std::filesystem::last_write_time(file);
    folder.Write("Config/Changing.ini", "[S]\nK=bbbb\n");
    // Sets the time two seconds ahead by hand: both writes may fall within one tick of the file
    // system's clock, and with equal sizes the change could then go unseen.
    std::filesystem::last_write_time(file, written + std::chrono::seconds(2));
    EXPECT_EQ(read(), "bbbb");

    // This text has another length, so the change shows in the file's size whatever its timestamp
    // says.
    folder.Write("Config/Changing.ini", "[S]\nK=a longer value\n");
    EXPECT_EQ(read(), "a longer value");
    // Reading the file again must make a new document rather than alter the old one, or callers
    // that hold one would see it change under them.
    EXPECT_EQ(first->Find("S", "K")->value, "aaaa") << "a document held by a caller stays as it was read";

    std::filesystem::remove(file);
    // A deleted file must not be answered from memory: the lookup falls back to the default and
    // the document pointer is null.
    EXPECT_EQ(read(), "missing");
    EXPECT_EQ(sim::ProfileDocumentFor(file), nullptr);

    // Back under another letter case, written through the host (a world
    // keeps the names of the folders it has read until it writes a file):
    // found again through the resolution.
    std::FILE* again = PlatformOpenFile((folder / "Config/CHANGING.INI").c_str(), "w");
    ASSERT_NE(again, nullptr);
    std::fputs("[S]\nK=again\n", again);
    // Closing flushes the text to disk; a lookup made before this could find the file still empty.
    std::fclose(again);
    EXPECT_EQ(read(), "again");
}

// Within one read (a module callback) the file is checked at its first
// lookup only; closing the read, or opening another, checks it again.
TEST(ProfileFiles, ChangeIsNoticedOncePerRead) {
    ScratchFolder folder;
    const std::string file = folder.Write("Config/Read.ini", "[S]\nK=one\n");
    // Uses a fixed default, so "missing" can only mean that the file, section or key was not
    // found.
    auto read = [&] {
        char buffer[64];
        GetPrivateProfileStringA("S", "K", "missing", buffer, sizeof(buffer), file.c_str());
        return std::string(buffer);
    };
    {
        const sim::ProfileRead outer;
        EXPECT_EQ(read(), "one");
        // The new texts in this block differ in length from those they replace, so the test need
        // not set timestamps to make a change visible.
        folder.Write("Config/Read.ini", "[S]\nK=a longer two\n");
        EXPECT_EQ(read(), "one") << "the same read is answered from memory";
        {
            const sim::ProfileRead nested;
            EXPECT_EQ(read(), "a longer two") << "a nested read checks afresh";
        }
        // Written after the nested read has closed. The outer read must neither return to its
        // first answer, "one", nor keep the nested read's.
        folder.Write("Config/Read.ini", "[S]\nK=three, longer still\n");
        EXPECT_EQ(read(), "three, longer still") << "after a nested read the outer one checks afresh";
    }
    folder.Write("Config/Read.ini", "[S]\nK=four\n");
    EXPECT_EQ(read(), "four") << "outside every read each lookup checks";
    std::filesystem::remove(file);
    {
        const sim::ProfileRead next;
        EXPECT_EQ(read(), "missing") << "a new read sees the file gone";
        // The file exists again from here on, but this read has already noted it as missing. Only
        // the lookup after the block, outside any read, sees "five".
        folder.Write("Config/Read.ini", "[S]\nK=five\n");
        EXPECT_EQ(read(), "missing") << "and a file missing in a read stays missing for the rest of it";
    }
    EXPECT_EQ(read(), "five");
}

// Text set in memory answers for its name as a file would, with no file of
// that name, and hides one that exists; forgetting the files drops it.
TEST(ProfileFiles, TextInMemoryAnswersForItsName) {
    ScratchFolder folder;
    const std::string onDisk = folder.Write("Config/Disk.ini", "[S]\nK=on disk\n");
    const std::string nowhere = folder / "Config/Nowhere.ini";
    // Asks for the section and key in lower case while the texts write them in upper case, so text
    // in memory is held to the same rule on letter case as a file.
    auto read = [](const std::string& file) {
        char buffer[64];
        GetPrivateProfileStringA("s", "k", "missing", buffer, sizeof(buffer), file.c_str());
        return std::string(buffer);
    };
    missingReported.clear();
    const sim::MissingFileListener previous = sim::SetMissingFileListener(&RecordMissing);
    // Both texts are set before any lookup, so the first answers for either name must already come
    // from memory.
    sim::SetProfileText(nowhere, "[S]\nK=in memory\n");
    sim::SetProfileText(onDisk, "[S]\nK=over the file\n");
    {
        const sim::ProfileRead outer;
        EXPECT_EQ(read(nowhere), "in memory");
        EXPECT_EQ(read(onDisk), "over the file");
    }
    EXPECT_EQ(read(nowhere), "in memory") << "outside a read too";
    // The document carries the name under which the text was set, although no file of that name
    // exists.
    EXPECT_EQ(sim::ProfileDocumentFor(nowhere)->path, nowhere);
    EXPECT_TRUE(missingReported.empty());
    // A second text for the same name replaces the first at once, with no need to forget the files
    // in between.
    sim::SetProfileText(nowhere, "[S]\nK=replaced\n");
    EXPECT_EQ(read(nowhere), "replaced");

    sim::ForgetProfileFiles();
    EXPECT_EQ(read(onDisk), "on disk");
    EXPECT_EQ(read(nowhere), "missing");
    // Exactly one report, from the lookup just above: the earlier ones were answered from memory
    // and did not count as missing.
    EXPECT_EQ(missingReported, (std::vector<std::string>{nowhere}));
    sim::SetMissingFileListener(previous);
}

// A lookup inside a read is answered from the last file and section asked;
// another file, another section or a cache emptied in between must still
// get their own answers.
TEST(ProfileFiles, ReadAnswersEachFileAndSectionItsOwn) {
    ScratchFolder folder;
    const std::string first = folder.Write("Config/First.ini", "[A]\nK=first a\n[B]\nK=first b\n");
    const std::string second = folder.Write("Config/Second.ini", "[A]\nK=second a\n");
    auto read = [](const std::string& file, const char* section) {
        char buffer[64];
        GetPrivateProfileStringA(section, "K", "missing", buffer, sizeof(buffer), file.c_str());
        return std::string(buffer);
    };
    // Stays open to the end of the test, so the lookups below may be answered from what the one
    // before them left behind.
    const sim::ProfileRead outer;
    EXPECT_EQ(read(first, "A"), "first a");
    EXPECT_EQ(read(first, "b"), "first b");
    // Same section name as the first lookup but another file: an answer remembered by section
    // alone would give "first a".
    EXPECT_EQ(read(second, "A"), "second a");
    // The second file has no section B, so the default must come back and not the value the first
    // file has under that name.
    EXPECT_EQ(read(second, "B"), "missing");
    EXPECT_EQ(read(first, "B"), "first b");
    EXPECT_EQ(read(first, "A"), "first a");

    // Leaves out section B on purpose, so the last lookup shows that the old sections went along
    // with the old text.
    folder.Write("Config/First.ini", "[A]\nK=rewritten, longer\n");
    EXPECT_EQ(read(first, "A"), "first a") << "the same read is answered from memory";
    // Forgetting takes effect even in the middle of an open read, which otherwise would keep its
    // answers until it closes.
    sim::ForgetProfileFiles();
    EXPECT_EQ(read(first, "A"), "rewritten, longer") << "a forgotten file is read again";
    EXPECT_EQ(read(first, "B"), "missing");
}

// Sections and keys found by name as a search in file order finds them,
// past the length at which a table replaces the search and across the
// table's growth: the first of a name in any case wins, later ones are
// hidden, and a repeated header opens a copy that is never read.
TEST(ProfileFiles, ManyNamesAreFoundAsTheFirstOfTheirName) {
    std::string text;
    for (int round = 0; round < 3; ++round) {
        for (int s = 0; s < 40; ++s) {
            // Each name is written in lower case in one round and in upper case in the other two:
            // number 4 is SEC_4, sec_4, SEC_4. Repeats must therefore be recognized whatever their
            // case.
            const std::string section = (s % 3 == round ? "sec_" : "SEC_") + std::to_string(s);
            text += "[" + section + "]\n";
            // From a few keys, searched in order, to dozens, through a table.
            for (int k = 0; k <= s % 13 * 2; ++k) {
                // The modulus is one more than the number of keys, so most sections get distinct
                // ids: 25 keys over 26 ids for s = 12. Where it is 14, as for s = 6, steps of 7
                // reach only two ids, and the 13 keys of the first round alternate between key6
                // and KEY13. Those sections supply the hidden entries.
                const int id = (k * 7 + s + round * 3) % (2 + s % 13 * 2);  // repeats within and across headers
                const std::string key = ((k + round) % 2 == 0 ? "key" : "KEY") + std::to_string(id);
                // The value names its round and position, so it tells which of several equal names
                // it was written under.
                text += key + "=" + std::to_string(round) + "." + std::to_string(k) + "\n";
            }
        }
    }
    const sim::ProfileDocument document = sim::ParseProfileText(text, "many.ini");
    // 3 rounds of 40 headers: a repeated header keeps a section of its own instead of being
    // merged. An ASSERT, as the indexes below rely on this number.
    ASSERT_EQ(document.sections.size(), 120u);

    const auto same = [](const std::string& a, const std::string& b) { return sim::EqualIgnoringCase(a, b); };
    for (int s = 0; s < 40; ++s) {
        // A mixed spelling that the text never uses, so no lookup can succeed by an exact match.
        const std::string name = "Sec_" + std::to_string(s);
        const sim::ProfileSection* section = document.FindSection(name);
        ASSERT_NE(section, nullptr) << name;
        // Compares addresses, not contents. The first round wrote the sections in order of s, so
        // the first of each name stands at index s.
        EXPECT_EQ(section, &document.sections[s]);
        for (int round = 0; round < 3; ++round) {
            const sim::ProfileSection& copy = document.sections[40 * round + s];
            EXPECT_TRUE(same(copy.name, name));
            EXPECT_EQ(copy.repeated, round > 0) << name << " round " << round;
        }
        // Rebuilds the rule the slow way, from the keys met so far, to check the flags against
        // something that uses no table.
        std::vector<std::string> seen;
        for (const sim::ProfileEntry& entry : section->entries) {
            const bool earlier =
                std::any_of(seen.begin(), seen.end(), [&](const auto& k) { return same(k, entry.key); });
            EXPECT_EQ(entry.hidden, earlier) << name << " " << entry.key << " line " << entry.line;
            seen.push_back(entry.key);
            // The search cannot come up empty, since the entry itself is in the list, so its
            // result may be dereferenced.
            const sim::ProfileEntry* first = &*std::find_if(section->entries.begin(), section->entries.end(),
                                                            [&](const auto& e) { return same(e.key, entry.key); });
            EXPECT_EQ(section->Find(entry.key), first) << name << " " << entry.key;
            std::string otherCase = entry.key;
            // Flips the case of an ASCII letter: 'k' is 0x6B and 'K' is 0x4B, which differ only in
            // this bit.
            otherCase[0] = static_cast<char>(otherCase[0] ^ 0x20);
            EXPECT_EQ(section->Find(otherCase), first) << name << " " << otherCase;
        }
        // The ids are remainders by this same number, so they stay below it and this one cannot
        // occur. The formula must follow the one that builds the keys.
        EXPECT_EQ(section->Find("key" + std::to_string(2 + s % 13 * 2)), nullptr) << "a key never written";
    }
    EXPECT_EQ(document.FindSection("SEC_40"), nullptr);
    // Section 39 has a single key, numbered 39 % 2 = 1, so both lookups find an entry and may be
    // dereferenced.
    EXPECT_EQ(document.Find("sec_39", "KEY1")->value, document.sections[39].Find("key1")->value);
}

TEST(ProfileFiles, WindowsPathInAnyCaseFindsTheFile) {
    ScratchFolder folder;
    sim::World world;
    const sim::ActiveWorldScope active(world);
    // Gives the active world the folder in which names are resolved; the file is written after
    // that.
    sim::SetHostFolder(world, folder.path().string());
    folder.Write("Config/Multistage/Demo.ini", "[STAGE_1]\nN=3\n");
    // The folder's own path stays as it is; only the part below it has backslashes and other
    // letter case to resolve.
    const std::string windowsName = folder.path().string() + "\\config\\MULTISTAGE\\demo.INI";
    // The default 0 differs from the stored 3, so a file that was not found cannot pass for a hit.
    EXPECT_EQ(GetPrivateProfileIntA("stage_1", "n", 0, windowsName.c_str()), 3u);
}

TEST(ProfileFiles, DocumentKeepsEveryEntryWithItsLine) {
    ScratchFolder folder;
    const std::string file = folder.Write("doc.ini",
                                          "top=1\n"           // 1
                                          "[A]\n"             // 2
                                          "x=1\n"             // 3
                                          "not a key line\n"  // 4
                                          "[B]\n"             // 5
                                          "y=2\n"             // 6
                                          "[a]\n"             // 7
                                          "X=shadowed\n"      // 8
                                          "z=3\n");           // 9
    const auto document = sim::ProfileDocumentFor(file);
    ASSERT_NE(document, nullptr);
    // A, B and the second a. The line above the first header makes no section here; it goes to
    // beforeAnyHeader.
    ASSERT_EQ(document->sections.size(), 3u);

    const sim::ProfileSection& a = document->sections[0];
    EXPECT_EQ(a.name, "A");
    EXPECT_EQ(a.headerLine, 2);
    EXPECT_FALSE(a.repeated);
    // Only x: the line without an equals sign is kept among the ignored lines, not as an entry.
    ASSERT_EQ(a.entries.size(), 1u);
    EXPECT_EQ(a.entries[0].line, 3);
    const sim::ProfileSection& copy = document->sections[2];
    EXPECT_EQ(copy.name, "a");
    EXPECT_EQ(copy.headerLine, 7);
    EXPECT_TRUE(copy.repeated);
    // The entries of a repeated section are kept with their lines even though Find does not return
    // them, so they can still be reported.
    ASSERT_EQ(copy.entries.size(), 2u);
    EXPECT_EQ(copy.entries[0].line, 8);
    EXPECT_EQ(copy.entries[1].key, "z");
    EXPECT_EQ(document->Find("a", "X")->line, 3) << "the first copy answers";
    EXPECT_EQ(document->Find("a", "z"), nullptr) << "a key of the later copy is never read";
    EXPECT_EQ(document->Find("b", "Y")->line, 6);

    ASSERT_EQ(document->beforeAnyHeader.entries.size(), 1u);
    EXPECT_EQ(document->beforeAnyHeader.entries[0].line, 1);
    // An empty section name reaches the keys above the first header.
    EXPECT_EQ(document->Find("", "top")->value, "1");
    ASSERT_EQ(document->ignoredLines.size(), 1u);
    EXPECT_EQ(document->ignoredLines[0].line, 4);
    EXPECT_EQ(document->ignoredLines[0].text, "not a key line");
}

// A checker points at lines: CRLF ends one line, LF and CR alone each end
// one, and what reads otherwise than it looks is kept with its line.
TEST(ProfileFiles, LinesCountedAsWindowsEndsThem) {
    const sim::ProfileDocument document =
        sim::ParseProfileText("[A]\r\nx=1\ry=2\nz=3\r\r\n[B\nw=4\n[B]\nv=5", "lines.ini");
    ASSERT_EQ(document.sections.size(), 2u);
    const sim::ProfileSection& a = document.sections[0];
    ASSERT_EQ(a.entries.size(), 4u);
    EXPECT_EQ(a.entries[0].line, 2);
    EXPECT_EQ(a.entries[1].line, 3);
    EXPECT_EQ(a.entries[2].line, 4);
    EXPECT_EQ(a.entries[3].key, "w") << "below a header without its ']'";
    EXPECT_EQ(a.entries[3].line, 7);
    EXPECT_EQ(document.sections[1].headerLine, 8);
    // Counts only the carriage returns that stand alone, after x=1 and after z=3; the two that
    // belong to a CRLF are left out.
    EXPECT_EQ(document.carriageReturnLineEnds, 2);
    EXPECT_EQ(document.firstCarriageReturnLine, 2);
    ASSERT_EQ(document.unclosedHeaders.size(), 1u);
    EXPECT_EQ(document.unclosedHeaders[0].line, 6);
    EXPECT_EQ(document.unclosedHeaders[0].text, "[B");
    EXPECT_TRUE(document.ignoredLines.empty()) << "the unclosed header is reported as such, not as an odd line";
}

// Notepad's "Unicode": UTF-16 with a byte order mark, in either byte order,
// read in Windows-1252; a character outside it becomes '?'.
TEST(ProfileFiles, Utf16FileReadAsWindows1252) {
    using namespace std::string_literals;
    const std::u16string text = u"[A]\r\nName=caf\u00e9 \u20ac\u0100\r\n";
    // Each text starts with its byte order mark, the only sign of which byte of a unit comes
    // first.
    std::string little = "\xff\xfe"s, big = "\xfe\xff"s;
    for (char16_t c : text) {
        // Splits each unit by shifting instead of copying its memory, so the bytes come out the
        // same whatever the byte order of the host.
        little += static_cast<char>(c & 0xff);
        little += static_cast<char>(c >> 8);
        big += static_cast<char>(c >> 8);
        big += static_cast<char>(c & 0xff);
    }
    for (const std::string& bytes : {little, big}) {
        const sim::ProfileDocument document = sim::ParseProfileText(bytes, "unicode.ini");
        const sim::ProfileEntry* name = document.Find("a", "name");
        ASSERT_NE(name, nullptr);
        // The first character keeps its value, 0xE9. U+20AC is the first entry of the code page's
        // table for 0x80 to 0x9F and becomes 0x80, and U+0100 has no byte there, so it becomes
        // '?'.
        EXPECT_EQ(name->value, "caf\xe9 \x80?");
    }
}

TEST(ProfileFiles, LookupsRecordedOnlyWhileRecording) {
    ScratchFolder folder;
    const std::string file = folder.Write("rec.ini", "[Stage]\nName=Stage one\nN=4\n");
    const std::string missing = folder / "none.ini";
    char buffer[8];

    // Made before recording starts, as the lookup after the stop is made too late; neither may
    // appear in the list.
    GetPrivateProfileStringA("Stage", "Name", "", buffer, sizeof(buffer), file.c_str());
    sim::StartRecordingLookups();
    // Six bytes hold "Stage" and its NUL, so "Stage one" is cut; this is the record that must be
    // marked as truncated.
    GetPrivateProfileStringA("STAGE", "name", "", buffer, 6, file.c_str());
    GetPrivateProfileIntA("Stage", "N", 0, file.c_str());
    GetPrivateProfileStringA("Stage", "Mass", "(0,0,0)", buffer, sizeof(buffer), file.c_str());
    GetPrivateProfileIntA("Booster", "N", -1, file.c_str());
    GetPrivateProfileStringA(nullptr, nullptr, "", buffer, sizeof(buffer), file.c_str());  // answers no key
    GetPrivateProfileStringA("Stage", "Name", "dflt", buffer, sizeof(buffer), missing.c_str());
    const std::vector<sim::ProfileLookup> lookups = sim::StopRecordingLookups();
    GetPrivateProfileIntA("Stage", "N", 0, file.c_str());

    // Six calls were made while recording, but the listing of section names adds no record.
    ASSERT_EQ(lookups.size(), 5u);
    const std::string resolved = sim::ProfileDocumentFor(file)->path;

    EXPECT_EQ(lookups[0].kind, sim::ProfileLookupKind::Text);
    EXPECT_EQ(lookups[0].section, "STAGE");
    EXPECT_EQ(lookups[0].key, "name");
    EXPECT_EQ(lookups[0].resolvedFile, resolved);
    EXPECT_TRUE(lookups[0].keyFound);
    EXPECT_EQ(lookups[0].line, 2);
    // The record holds the text the caller received, not the full value in the file.
    EXPECT_EQ(lookups[0].value, "Stage");
    EXPECT_TRUE(lookups[0].truncated);

    EXPECT_EQ(lookups[1].kind, sim::ProfileLookupKind::Integer);
    EXPECT_EQ(lookups[1].value, "4");
    EXPECT_EQ(lookups[1].line, 3);

    // The section exists but the key does not: the record carries the default as its value, and 0
    // as its line because no line answered. The default's seven characters and the NUL just fill
    // the buffer of 8.
    EXPECT_TRUE(lookups[2].sectionFound);
    EXPECT_FALSE(lookups[2].keyFound);
    EXPECT_EQ(lookups[2].value, "(0,0,0)");
    EXPECT_EQ(lookups[2].line, 0);

    EXPECT_FALSE(lookups[3].sectionFound);
    // An integer lookup records its default as text, sign included.
    EXPECT_EQ(lookups[3].value, "-1");

    EXPECT_EQ(lookups[4].file, missing);
    // The name asked for is kept even when no file was found; an empty resolved name marks that
    // case.
    EXPECT_EQ(lookups[4].resolvedFile, "");
    EXPECT_EQ(lookups[4].value, "dflt");

    EXPECT_TRUE(sim::StopRecordingLookups().empty()) << "nothing is recorded while off";
}

}  // namespace
