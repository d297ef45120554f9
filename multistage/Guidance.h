#pragma once
// The guidance program: timed commands read from a guidance file when the
// pilot engages the autopilot.

#include <cstddef>
#include <vector>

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
    bool HasNext() const { return cursor < entries.size(); }
};
