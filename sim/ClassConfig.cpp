/*
 * Reads a vessel class's cfg file into a ClassConfig, keeping the raw lines beside the few keys
 * the host itself uses. A missing file is no error: the result is true with found unset. An
 * unreadable file or a bad value gives false and an error text, and what was read before it stays
 * in config.
 */
#include "ClassConfig.h"

#include <charconv>
#include <cmath>
#include <fstream>

#include "CaseInsensitive.h"
#include "PathResolve.h"
#include "platform/TrimBlanks.h"

namespace sim {

namespace {

// The whole text must be one finite number: "12 kg" fails because parsing stops after 12, and
// "inf" parses but is refused.
bool Number(const std::string& text, double& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

}  // namespace

bool ReadClassConfig(const std::string& hostFolder, const std::string& className, ClassConfig& config,
                     std::string& error) {
    config = ClassConfig{};
    const auto path = FindInHostFolder(hostFolder, "Config/Vessels/" + className + ".cfg");
    if (!path) return true;
    std::ifstream in(*path);
    if (!in) {
        error = *path + ": cannot be read";
        return false;
    }
    config.found = true;
    config.path = *path;
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        // Stored before trimming and skipping, so comments and unknown keys are kept too.
        config.lines.push_back(raw);
        const std::string line(Trim(raw));
        if (line.empty() || line.front() == ';') continue;
        // Only the first '=' splits the line; a value may hold more of them.
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;  // not a key line; the module may read it
        const std::string key(Trim(std::string_view(line).substr(0, equals)));
        std::string value(Trim(std::string_view(line).substr(equals + 1)));
        auto where = [&] { return *path + ":" + std::to_string(number) + ": expected "; };
        // The first of duplicate keys wins, as in the profile files.
        if (EqualIgnoringCase(key, "Module")) {
            if (config.module) continue;
            if (value.empty()) {
                error = where() + "a module name after 'Module ='";
                return false;
            }
            config.module = value;
        } else if (EqualIgnoringCase(key, "Mass") || EqualIgnoringCase(key, "Size")) {
            std::optional<double>& field = EqualIgnoringCase(key, "Mass") ? config.mass : config.size;
            // A repeated key is passed over before its value is parsed, so a malformed duplicate
            // is no error.
            if (field) continue;
            double number_ = 0;
            if (!Number(value, number_) || number_ < 0) {
                error = where() + "a number of 0 or more after '" + key + " ='";
                return false;
            }
            field = number_;
        } else if (EqualIgnoringCase(key, "MeshName")) {
            if (!config.meshName) config.meshName = value;
        }
    }
    return true;
}

}  // namespace sim
