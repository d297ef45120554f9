#pragma once
// The guidance program: timed commands read from a guidance file when the
// pilot engages the autopilot.

#include <cstddef>
#include <cstdint>
#include <cstdio>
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

// Appends the entries of an open guidance file, read up to its first empty
// line or its end. A line may end in "\r\n" as well as "\n".
void ReadGuidance(std::FILE* file, GuidanceProgram& program);

// Replaces the program by the file at path (a simulator path, opened through
// the platform) with the cursor on its first entry. false when the file
// cannot be opened or yields no entry; the program is then empty.
bool LoadGuidanceFile(const char* path, GuidanceProgram& program);

}  // namespace multistage
