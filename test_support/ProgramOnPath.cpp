/*
 * Searches PATH folder by folder and returns the first candidate that access() reports as
 * executable.
 */
#include "test_support/ProgramOnPath.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace test_support {

std::string ProgramOnPath(std::initializer_list<const char*> names) {
    const char* path = std::getenv("PATH");
    // An unset PATH gives an empty stream, so the loop never runs and the result is empty.
    std::stringstream folders(path != nullptr ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        for (const char* name : names) {
            const std::filesystem::path candidate = std::filesystem::path(folder) / name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        }
    }
    return {};
}

}  // namespace test_support
