#include "PathResolve.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <vector>

#include "CaseInsensitive.h"

namespace sim {
namespace {

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::string Join(const std::string& folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string joined = folder;
    if (joined.back() != '/') joined += '/';
    joined += name;
    return joined;
}

// The entry of folder whose name equals name without regard to case.
std::optional<std::string> MatchInFolder(const std::string& folder, std::string_view name) {
    DIR* directory = ::opendir(folder.empty() ? "." : folder.c_str());
    if (directory == nullptr) return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string_view candidate(entry->d_name);
        if (candidate == "." || candidate == "..") continue;
        if (!EqualIgnoringCase(candidate, name)) continue;
        if (!best || candidate < *best) best = std::string(candidate);
    }
    ::closedir(directory);
    return best;
}

std::optional<std::string> Resolve(std::string_view windowsPath, bool lastMayBeMissing) {
    const std::string mapped = MapHostPath(windowsPath);
    if (mapped.empty()) return std::nullopt;
    if (Exists(mapped)) return mapped;

    std::vector<std::string_view> components;
    const std::string_view view(mapped);
    std::size_t position = 0;
    while (position <= view.size()) {
        std::size_t end = view.find('/', position);
        if (end == std::string_view::npos) end = view.size();
        if (end > position) components.push_back(view.substr(position, end - position));
        position = end + 1;
    }

    std::string resolved = mapped.front() == '/' ? "/" : "";
    for (std::size_t i = 0; i < components.size(); ++i) {
        const std::string_view component = components[i];
        const std::string asWritten = Join(resolved, component);
        if (component == "." || component == ".." || Exists(asWritten)) {
            resolved = asWritten;
            continue;
        }
        if (std::optional<std::string> match = MatchInFolder(resolved, component)) {
            resolved = Join(resolved, *match);
            continue;
        }
        if (lastMayBeMissing && i + 1 == components.size()) {
            resolved = asWritten;
            continue;
        }
        return std::nullopt;
    }
    if (resolved.empty()) return std::nullopt;
    return resolved;
}

}  // namespace

std::string MapHostPath(std::string_view windowsPath) {
    std::string mapped(windowsPath);
    for (char& c : mapped) {
        if (c == '\\') c = '/';
    }
    return mapped;
}

std::optional<std::string> FindHostPath(std::string_view windowsPath) {
    return Resolve(windowsPath, false);
}

std::optional<std::string> HostPathForWriting(std::string_view windowsPath) {
    return Resolve(windowsPath, true);
}

std::string ResolveHostPath(const std::string& windowsPath) {
    std::optional<std::string> found = FindHostPath(windowsPath);
    return found ? *found : MapHostPath(windowsPath);
}

}  // namespace sim
