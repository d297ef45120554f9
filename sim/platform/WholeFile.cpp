/*
 * Reads a whole file into a string in chunks, in binary mode so that carriage returns and NUL
 * bytes arrive unchanged; an empty file gives an empty string, not null.
 */
#include "WholeFile.h"

#include <cstdio>

namespace sim {

std::optional<std::string> ReadWholeFile(const std::string& path, std::string* problem) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        if (problem != nullptr) *problem = "cannot be opened";
        return std::nullopt;
    }
    std::string text;
    char chunk[16384];
    std::size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof(chunk), file)) > 0) text.append(chunk, count);
    // fread returns 0 at the end and on an error alike, so the stream is asked before it is
    // closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        if (problem != nullptr) *problem = "cannot be read";
        return std::nullopt;
    }
    return text;
}

}  // namespace sim
