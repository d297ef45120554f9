// The guidance reader alone, on text in memory (a memory stream, no file,
// no launcher): it reads no more entries than the text has lines, each a
// known command or none with no more arguments than a command takes, and
// reading the text again gives the same program.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "FuzzHost.h"
#include "multistage/Guidance.h"

namespace {

using namespace multistage;

GuidanceProgram Read(const std::string& text) {
    GuidanceProgram program;
    // fmemopen refuses a buffer of size 0.
    std::string buffer = text.empty() ? std::string("\n") : text;
    std::FILE* stream = ::fmemopen(buffer.data(), buffer.size(), "r");
    if (stream == nullptr) fuzz::Fail("no memory stream");
    ReadGuidance(stream, program);
    std::fclose(stream);
    return program;
}

bool Known(int kind) {
    switch (kind) {
        case GuidanceNone:
        case GuidanceRoll:
        case GuidancePitch:
        case GuidanceEngine:
        case GuidanceAoa:
        case GuidanceTarget:
        case GuidanceJettison:
        case GuidanceFairing: return true;
        default: return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const GuidanceProgram program = Read(text);
    std::size_t lines = 1;
    for (char c : text) lines += c == '\n';
    if (program.entries.size() > lines) fuzz::Fail("more entries than lines");
    if (program.cursor != 0) fuzz::Fail("the reader moved the cursor");
    for (const GuidanceEntry& entry : program.entries) {
        if (!Known(entry.kind)) fuzz::Fail("an entry of unknown kind " + std::to_string(entry.kind));
        if (entry.args.count < 0 || entry.args.count > 5)
            fuzz::Fail("an entry with " + std::to_string(entry.args.count) + " arguments");
    }
    const GuidanceProgram again = Read(text);
    if (again.entries.size() != program.entries.size() || again.entryCount != program.entryCount ||
        again.digest != program.digest) {
        fuzz::Fail("a second read gives another program");
    }
    for (std::size_t i = 0; i < again.entries.size(); ++i) {
        const GuidanceEntry& a = program.entries[i];
        const GuidanceEntry& b = again.entries[i];
        if (std::memcmp(&a.time, &b.time, sizeof a.time) != 0 || a.kind != b.kind || a.args.count != b.args.count ||
            std::memcmp(a.args.values, b.args.values, sizeof a.args.values) != 0) {
            fuzz::Fail("a second read gives another entry " + std::to_string(i));
        }
    }
    return 0;
}
