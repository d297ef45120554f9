#include "HostPaths.h"

#include <unistd.h>

#include <filesystem>

#include "platform/CaseInsensitive.h"

namespace padsim {

namespace fs = std::filesystem;

bool ResolveScenario(const std::string& given, const std::string& root, std::string& path, std::string& error) {
    std::error_code ec;
    if (fs::is_regular_file(given, ec)) {
        path = given;
        return true;
    }
    if (fs::exists(given, ec)) {
        error = given + ": the scenario is not a file";
        return false;
    }
    if (!root.empty()) {
        fs::path below = fs::path(root) / "Scenarios" / given;
        if (below.extension() != ".scn") below += ".scn";
        if (fs::is_regular_file(below, ec)) {
            path = below.string();
            return true;
        }
    }
    error = given + ": no such scenario file";
    return false;
}

bool ResolveRoot(const std::string& given, const std::string& scenarioPath, std::string& root, std::string& error) {
    return ResolveRootAbove(given, scenarioPath, "Scenarios", root, error);
}

bool ResolveRootAbove(const std::string& given, const std::string& path, const std::string& marker, std::string& root,
                      std::string& error) {
    std::error_code ec;
    if (!given.empty()) {
        if (!fs::is_directory(given, ec)) {
            error = "--root " + given + ": not a folder";
            return false;
        }
        root = fs::absolute(given, ec).lexically_normal().string();
        return true;
    }
    fs::path folder = fs::absolute(path, ec).lexically_normal().parent_path();
    for (; !folder.empty() && folder != folder.root_path(); folder = folder.parent_path()) {
        if (sim::EqualIgnoringCase(folder.filename().string(), marker)) {
            root = folder.parent_path().string();
            return true;
        }
    }
    root = fs::current_path(ec).string();
    if (ec) {
        error = "the current folder cannot be used as the host folder";
        return false;
    }
    return true;
}

bool CheckOutputPath(const std::string& option, const std::string& path, std::string& error) {
    std::error_code ec;
    if (path.empty()) {
        error = option + ": expected a file name";
        return false;
    }
    if (fs::is_directory(path, ec)) {
        error = option + " " + path + ": is a folder, not a file";
        return false;
    }
    fs::path folder = fs::absolute(path, ec).parent_path();
    if (!fs::is_directory(folder, ec)) {
        error = option + " " + path + ": the folder " + folder.string() + " does not exist";
        return false;
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        error = option + " " + path + ": the folder " + folder.string() + " cannot be written";
        return false;
    }
    if (fs::exists(path, ec) && ::access(path.c_str(), W_OK) != 0) {
        error = option + " " + path + ": the file cannot be written";
        return false;
    }
    return true;
}

bool CheckHostFolderLength(const std::string& root, std::string& error) {
    constexpr std::size_t programPathCapacity = 255;  // the modules' 256-character buffers
    if (root.size() + std::string("/padsim").size() > programPathCapacity) {
        error = "host folder " + root + ": longer than the " + std::to_string(programPathCapacity - 7) +
                " characters the modules can name their files in";
        return false;
    }
    return true;
}

bool CheckDistinctOutputs(const std::vector<std::pair<std::string, std::string>>& outputs, std::string& error) {
    std::vector<std::pair<std::string, fs::path>> seen;
    for (const auto& [option, path] : outputs) {
        if (path.empty()) continue;
        std::error_code ec;
        const fs::path resolved = fs::weakly_canonical(fs::absolute(path, ec), ec).lexically_normal();
        for (const auto& [otherOption, otherPath] : seen) {
            if (otherPath == resolved) {
                error = option + " " + path + ": the same file as " + otherOption + "; give each output a file of its own";
                return false;
            }
        }
        seen.emplace_back(option, resolved);
    }
    return true;
}

}  // namespace padsim
