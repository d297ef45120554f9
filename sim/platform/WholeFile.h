#pragma once
// A file's bytes in one piece, as the mesh and profile readers take them.

#include <optional>
#include <string>

namespace sim {

// Null when the file cannot be opened or read; problem (when given) then
// says which of the two, as "cannot be opened" or "cannot be read".
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* problem = nullptr);

}  // namespace sim
