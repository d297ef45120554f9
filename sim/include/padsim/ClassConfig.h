#pragma once
// The class file Config/Vessels/<Class>.cfg of the host folder: "key = value"
// lines, keys matched without regard to case, ';' starting a comment line.
// Keys the host reads: Module (the module serving the class), and for a
// vessel without a module Mass (kg), Size (m) and MeshName. Other keys are
// left to the class's module.

#include <optional>
#include <string>
#include <vector>

namespace sim {

struct ClassConfig {
    bool found = false;
    std::string path;                // the file read
    std::vector<std::string> lines;  // as written, for the class set-up stream
    std::optional<std::string> module;
    std::optional<double> mass;
    std::optional<double> size;
    std::optional<std::string> meshName;
};

// false with error "file:line: expected ..." for a malformed value; a
// missing file is not an error (found stays false).
bool ReadClassConfig(const std::string& hostFolder, const std::string& className, ClassConfig& config,
                     std::string& error);

}  // namespace sim
