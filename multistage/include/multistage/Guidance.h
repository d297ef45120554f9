#pragma once
// The guidance program: timed commands read from a guidance file when the
// pilot engages the autopilot.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace multistage {

// Command codes are bit values; the lasting programmes double as bits of the
// autopilot's active-programme word.
enum GuidanceCommand : int {
    GuidanceNone = 0,
    GuidanceRoll = 4,
    GuidancePitch = 8,
    GuidanceEngine = 32,
    GuidanceAoa = 64,
    GuidanceTarget = 128,
    GuidanceJettison = 256,
    GuidanceFairing = 512,
};

// The numbers given on a line, in the order the command lists them:
// roll D, B, H, P, N; pitch P1, P2, T; engine L1, L2, T; aoa A; target X.
struct GuidanceArgs {
    double values[5] = {0, 0, 0, 0, 0};
    int count = 0;  // arguments the command takes
};

struct GuidanceEntry {
    double time = 0;  // guidance time at which the entry is due, s
    int kind = GuidanceNone;
    GuidanceArgs args;
};

// The program in file order; the cursor is the index of the next entry to run
// (equal to the size when none is left).
struct GuidanceProgram {
    std::vector<GuidanceEntry> entries;
    std::size_t cursor = 0;
    // The program as the file gave it, kept after its entries are freed: a
    // save names how many entries have run and which program they came from.
    std::size_t entryCount = 0;
    std::uint64_t digest = 0;
    bool HasNext() const { return cursor < entries.size(); }
};

// The last entry of a kind among the first run entries, or null: the one
// whose arguments the autopilot took for that command.
const GuidanceEntry* LastEntryRun(const GuidanceProgram& program, std::size_t run, int kind);

// A digest of the program read (times, commands and arguments, in order), the
// same on every platform. It tells a changed program from the one a saved
// flight was flying; notes after the program's empty line do not count.
std::uint64_t GuidanceDigest(const std::vector<GuidanceEntry>& entries);

// The format's limits: a line holds at most 255 characters and a field (the
// time, the command word, one argument) at most 15. Longer lines and fields
// are cut to these lengths; the cut-off text is dropped, never read as the
// next line or field.
constexpr std::size_t GuidanceLineLength = 255;
constexpr std::size_t GuidanceFieldLength = 15;

// One line of the form time=word(arguments), without its line end. false
// when the line is skipped (no '=' or nothing after it); otherwise entry
// holds the line's time, command and arguments, or GuidanceNone for a word
// that is not a command.
bool ParseGuidanceLine(const char* line, GuidanceEntry& entry);

// Where a field of a line stands: its characters between the separators, as
// offsets into the text. A field the reader took over from the one before
// (its separator missing) or cut to the field length stands nowhere of its
// own, so nothing can be written in its place.
struct GuidanceFieldPlace {
    std::size_t begin = 0, end = 0;
    bool own = false;
};

struct GuidanceLinePlaces {
    GuidanceFieldPlace time;
    GuidanceFieldPlace args[5];
};

// As above, and where each field stands in the line.
bool ParseGuidanceLine(const char* line, GuidanceEntry& entry, GuidanceLinePlaces& places);

// An entry of a guidance file's text with the line it came from (from 1) and
// where its fields stand in the whole text: what a tool needs to rewrite one
// number and leave every other character as written.
struct PlacedGuidanceEntry {
    GuidanceEntry entry;
    int line = 0;
    GuidanceLinePlaces places;
};

// The entries of a guidance file's text, read as ReadGuidance reads the file.
std::vector<PlacedGuidanceEntry> ReadPlacedGuidance(std::string_view text);

// Appends the entries of an open guidance file, read up to its first empty
// line or its end. A line may end in "\r\n" as well as "\n".
void ReadGuidance(std::FILE* file, GuidanceProgram& program);

// Entries a launcher makes room for when it is created: the guidance file
// is read in a frame (at P), which then allocates nothing for its entries
// up to this many.
constexpr std::size_t GuidanceEntriesReserved = 64;

// Empties the program, keeping its storage.
void ClearGuidance(GuidanceProgram& program);

// Replaces the program by the file at path (a simulator path, opened through
// the platform) with the cursor on its first entry. false when the file
// cannot be opened or yields no entry; the program is then empty.
bool LoadGuidanceFile(const char* path, GuidanceProgram& program);

}  // namespace multistage
