/*
 * Settles which scenario file and host folder a run uses, and checks the paths of its outputs.
 * ResolveScenarioAndRoot joins the two resolvers above it: a given root is settled first and the
 * scenario looked up with it, while without one the scenario is found first and the root taken
 * from where it lies. Each resolver or check returns true, or fills error and returns false. File
 * system queries report through an error_code instead of throwing.
 */
#include "HostPaths.h"

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <set>

#include "padsim/CaseInsensitive.h"
#include "padsim/ClassConfig.h"
#include "padsim/ModuleLoader.h"
#include "padsim/PathResolve.h"
#include "padsim/ScenarioFile.h"

namespace padsim {

namespace fs = std::filesystem;

namespace {

// The folder above the nearest folder named marker (letter case aside)
// that holds path.
std::optional<std::string> FolderAbove(const std::string& path, const std::string& marker) {
    std::error_code ec;
    // Works on the spelling of the path, so links are not followed and the file need not exist.
    // The last component is dropped first: /h/Scenarios/Sub/A.scn tries Sub, then Scenarios, and
    // gives /h.
    fs::path folder = fs::absolute(path, ec).lexically_normal().parent_path();
    // The parent of the root folder is the root folder itself, so without the comparison the walk
    // would never end.
    for (; !folder.empty() && folder != folder.root_path(); folder = folder.parent_path()) {
        if (sim::EqualIgnoringCase(folder.filename().string(), marker)) return folder.parent_path().string();
    }
    return std::nullopt;
}

// The current folder when it holds a Config folder (in any letter case).
std::optional<std::string> CurrentHostFolder() {
    std::error_code ec;
    const fs::path current = fs::current_path(ec);
    if (ec) return std::nullopt;
    const std::optional<std::string> config = sim::FindInHostFolder(current.string(), "Config");
    // The name alone is not enough: a plain file called Config does not make a host folder.
    if (!config || !fs::is_directory(*config, ec)) return std::nullopt;
    return current.string();
}

}  // namespace

bool ResolveScenario(const std::string& given, const std::string& root, std::string& path, std::string& error) {
    std::error_code ec;
    if (fs::is_regular_file(given, ec)) {
        path = given;
        return true;
    }
    // Something that exists but is not a file ends the search here: a folder Demo in the current
    // folder is refused before Scenarios/Demo.scn is tried.
    if (fs::exists(given, ec)) {
        error = given + ": the scenario is not a file";
        return false;
    }
    if (!root.empty()) {
        fs::path below = fs::path(root) / "Scenarios" / given;
        // Appended, not replaced, so a dot within the name survives: Demo.v2 becomes Demo.v2.scn.
        if (below.extension() != ".scn") below += ".scn";
        if (fs::is_regular_file(below, ec)) {
            path = below.string();
            return true;
        }
    }
    error = given + ": no such scenario file";
    return false;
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
    if (std::optional<std::string> above = FolderAbove(path, marker)) {
        root = *above;
        return true;
    }
    root = fs::current_path(ec).string();
    if (ec) {
        error = "the current folder cannot be used as the host folder";
        return false;
    }
    return true;
}

bool ResolveScenarioAndRoot(const std::string& givenScenario, const std::string& givenRoot, std::string& scenario,
                            std::string& root, std::string& error) {
    if (!givenRoot.empty()) {
        // The order matters: the first call fills root, which the second one reads. When the first
        // fails, its message stands and the scenario is not looked up.
        return ResolveRootAbove(givenRoot, givenScenario, "Scenarios", root, error) &&
               ResolveScenario(givenScenario, root, scenario, error);
    }
    // Where a scenario given by name is looked for. The current folder is
    // asked only when the scenario is not below a Scenarios folder: asking
    // it reads the current folder for the spellings of Config.
    std::optional<std::string> lookIn = FolderAbove(givenScenario, "Scenarios");
    if (!lookIn) lookIn = CurrentHostFolder();
    // An empty root switches off the lookup below Scenarios, leaving only the path as given.
    if (!ResolveScenario(givenScenario, lookIn.value_or(""), scenario, error)) return false;
    // Asked again of the path found, which may differ from the one given: Demo, looked up from /h,
    // becomes /h/Scenarios/Demo.scn, and the root is then /h.
    if (std::optional<std::string> above = FolderAbove(scenario, "Scenarios")) {
        root = *above;
        return true;
    }
    if (std::optional<std::string> current = CurrentHostFolder()) {
        root = *current;
        return true;
    }
    // Parsed only so that a malformed scenario reports its own error before the missing host
    // folder does; the result is dropped.
    sim::Scenario parsed;
    if (!sim::ReadScenarioFile(scenario, parsed, error)) return false;
    error = scenario +
            ": the host folder is unknown (no Scenarios folder above the scenario, no Config folder in the current "
            "folder): give it with --root DIR";
    return false;
}

std::string PassiveClassesHint(const sim::World& world, const std::string& root) {
    std::set<std::string> classes, unserved;
    for (const auto& v : world.vessels) {
        // The insert sits between the other tests on purpose: deleted vessels do not count towards
        // the classes, while those with a module do. The first vessel counted for a class decides
        // for it.
        if (v->deleted || !classes.insert(v->className).second || v->module != nullptr) continue;
        sim::ClassConfig config;
        std::string ignored;
        if (!sim::ReadClassConfig(root, v->className, config, ignored) || config.found) continue;
        if (!sim::ModuleExists(v->className, root)) unserved.insert(v->className);
    }
    // Strictly more than half is needed: 2 of 4 classes give no hint (4 <= 4), 3 of 4 do (6 > 4).
    if (unserved.empty() || 2 * unserved.size() <= classes.size()) return std::string();
    std::string names;
    for (const std::string& name : unserved) names += (names.empty() ? "" : ", ") + name;
    return std::to_string(unserved.size()) + " of the " + std::to_string(classes.size()) + " vessel classes (" + names +
           ") have neither a class file nor a module in the host folder " + root +
           ", so they fly as passive bodies; if the host folder is another, give it with --root DIR";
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
    // Made absolute first, as a bare name such as out.csv has an empty parent path.
    fs::path folder = fs::absolute(path, ec).parent_path();
    if (!fs::is_directory(folder, ec)) {
        error = option + " " + path + ": the folder " + folder.string() + " does not exist";
        return false;
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        error = option + " " + path + ": the folder " + folder.string() + " cannot be written";
        return false;
    }
    // Only an existing file is tested for itself; a new one needs just the folder's permission.
    if (fs::exists(path, ec) && ::access(path.c_str(), W_OK) != 0) {
        error = option + " " + path + ": the file cannot be written";
        return false;
    }
    return true;
}

bool CheckHostFolderLength(const std::string& root, std::string& error) {
    constexpr std::size_t programPathCapacity = 255;  // the modules' 256-character buffers
    // "/padsim" adds 7 characters, so a root of 248 just passes (255), leaving one place for the
    // terminating zero.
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
        // Resolves links in the part of the path that exists and keeps the rest, so outputs not
        // yet created compare too: out.csv and ./out.csv come out equal.
        const fs::path resolved = fs::weakly_canonical(fs::absolute(path, ec), ec).lexically_normal();
        for (const auto& [otherOption, otherPath] : seen) {
            if (otherPath == resolved) {
                error =
                    option + " " + path + ": the same file as " + otherOption + "; give each output a file of its own";
                return false;
            }
        }
        seen.emplace_back(option, resolved);
    }
    return true;
}

}  // namespace padsim
