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
    std::error_code ec;
    if (!given.empty()) {
        if (!fs::is_directory(given, ec)) {
            error = "--root " + given + ": not a folder";
            return false;
        }
        root = fs::absolute(given, ec).lexically_normal().string();
        return true;
    }
    fs::path folder = fs::absolute(scenarioPath, ec).lexically_normal().parent_path();
    for (; !folder.empty() && folder != folder.root_path(); folder = folder.parent_path()) {
        if (sim::EqualIgnoringCase(folder.filename().string(), "Scenarios")) {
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

}  // namespace padsim
