#pragma once
// A file's bytes in one piece, as the mesh and profile readers take them.

#include <optional>
#include <string>

namespace sim {

// Null when the file cannot be opened or read, or is a device or a pipe;
// problem (when given) then says which, as "cannot be opened", "cannot be
// read" or "is not a regular file (a device or a pipe)".
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* problem = nullptr);

}  // namespace sim
