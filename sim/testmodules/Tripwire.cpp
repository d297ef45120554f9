// A library that says it was loaded, in whatever process loaded it: its
// static initialiser appends a line to the file named by PADSIM_TRIPWIRE
// (when that is set). Tests of what padsim must not load look for the file.

#include <cstdio>
#include <cstdlib>

#include "ProbeLog.h"

namespace {

struct Tripwire {
    Tripwire() {
        const char* file = std::getenv("PADSIM_TRIPWIRE");
        if (file == nullptr) return;
        if (std::FILE* out = std::fopen(file, "a")) {
            std::fputs("loaded\n", out);
            std::fclose(out);
        }
    }
} tripwire;

}  // namespace

PROBE_EXPORT int TripwireLoaded() { return 1; }
