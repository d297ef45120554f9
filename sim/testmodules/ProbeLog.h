#pragma once
// The record a test module keeps of the callbacks it received, one entry
// per line, read by the tests through the module's ProbeLog export.

#include <string>

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace probe {

inline std::string& Log() {
    static std::string log;
    return log;
}

inline void Note(const std::string& entry) { Log() += entry + "\n"; }

// The held keys of a key-state array, as "42+36" (scan codes, ascending).
inline std::string HeldKeys(const char* keyState) {
    std::string held;
    for (int code = 0; code < 256; ++code) {
        if (static_cast<unsigned char>(keyState[code]) & 0x80) held += (held.empty() ? "" : "+") + std::to_string(code);
    }
    return held.empty() ? "-" : held;
}

}  // namespace probe

PROBE_EXPORT const char* ProbeLog() { return probe::Log().c_str(); }
PROBE_EXPORT void ProbeClearLog() { probe::Log().clear(); }
