#pragma once
// Running the Windows build's programs from the Linux tests: under wine, in
// a prefix of the build tree (made on first use, so that the tests depend
// on nothing in the home folder), with wine's own messages silenced.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace windows_run {

// What a shell command prints on its standard output.
inline std::string CommandOutput(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char chunk[65536];
    while (size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) out.append(chunk, n);
    ::pclose(pipe);
    return out;
}

// The wine that runs 64-bit programs; empty when there is none. Debian puts
// wine64 outside PATH.
inline std::string FindWine() {
    for (const char* candidate : {"wine64", "/usr/lib/wine/wine64", "wine"}) {
        const std::string probe = std::string("command -v ") + candidate + " >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0) return candidate;
    }
    return {};
}

inline const char* const wineMissing =
    "wine is missing, and the Windows build cannot be run: run scripts/install-deps.sh (it installs wine and "
    "wine64)";

// The shell command that runs program (quoted as needed, with its
// arguments) under wine; its standard error is dropped.
inline std::string UnderWine(const std::string& wine, const std::string& program) {
    return "WINEPREFIX='" PADSIM_BINARY_DIR "/wine-prefix' WINEDEBUG=-all " + wine + " " + program + " 2>/dev/null";
}

}  // namespace windows_run
