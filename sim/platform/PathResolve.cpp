#include "PathResolve.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "CaseInsensitive.h"
#include "HostContainment.h"
#include "HostFolder.h"

namespace sim {
namespace {

FolderReadListener folderReadListener = nullptr;

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool HasAsciiLetter(std::string_view name) {
    return std::any_of(name.begin(), name.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

void Join(std::string& path, std::string_view component) {
    if (!path.empty() && path.back() != '/') path += '/';
    path += component;
}

// Every name in folder, "." and ".." left out; none when it cannot be read.
std::vector<std::string> NamesIn(const std::string& folder) {
    if (folderReadListener != nullptr) folderReadListener(folder);
    std::vector<std::string> names;
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) return names;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(directory);
    return names;
}

// The names of folder, read once per active world. A relative folder is
// read every time: its path names another folder once the current folder
// changes.
const std::vector<std::string>& FolderNames(const std::string& folder, std::vector<std::string>& unkept) {
    World* world = ActiveWorld();
    if (world == nullptr || folder.front() != '/') {
        unkept = NamesIn(folder);
        return unkept;
    }
    auto kept = world->folderNames.find(folder);
    if (kept == world->folderNames.end()) kept = world->folderNames.emplace(folder, NamesIn(folder)).first;
    return kept->second;
}

// The entries of folder that equal name without regard to case, name as
// written left out, in byte order.
std::vector<std::string> OtherSpellings(const std::string& folder, std::string_view name) {
    std::vector<std::string> unkept;
    std::vector<std::string> others;
    for (const std::string& candidate : FolderNames(folder.empty() ? "." : folder, unkept)) {
        if (candidate != name && EqualIgnoringCase(candidate, name)) others.push_back(candidate);
    }
    std::sort(others.begin(), others.end());
    return others;
}

// One search below a folder: depth first over the entries each component
// may mean, the one as written first (the folder is read only when that
// leads nowhere), so that two folders that differ only by case (two add-ons
// unpacked side by side) are both searched and the first path that resolves
// whole wins. With lastMayBeMissing the last component may be absent; it is
// then kept as written. The path walked is one buffer, grown by a component
// and cut back as each choice is tried.
class Search {
public:
    Search(std::string_view folder, std::string_view name, bool lastMayBeMissing)
        : name_(name), lastMayBeMissing_(lastMayBeMissing), path_(folder) {
        path_.reserve(folder.size() + name.size() + 16);
        if (path_.empty() && !name.empty() && name.front() == '/') path_.push_back('/');
    }

    std::optional<std::string> Find() {
        if (std::optional<std::string> found = From(0); found && !found->empty()) return found;
        return std::nullopt;
    }

private:
    // The rest of the name from position, the folder walked so far in path_.
    std::optional<std::string> From(std::size_t position) {
        while (position < name_.size() && name_[position] == '/') ++position;
        if (position == name_.size()) return path_;
        std::size_t end = name_.find('/', position);
        if (end == std::string_view::npos) end = name_.size();
        const std::string_view component = name_.substr(position, end - position);
        const bool last = name_.find_first_not_of('/', end) == std::string_view::npos;
        const std::size_t folderLength = path_.size();

        Join(path_, component);
        if (Exists(path_)) {
            if (std::optional<std::string> found = From(end)) return found;
        }
        path_.resize(folderLength);
        // A name without letters has no other spelling, and its folder is
        // not read: reading a large folder costs more than all the rest.
        if (component != "." && component != ".." && HasAsciiLetter(component)) {
            for (const std::string& spelling : OtherSpellings(path_, component)) {
                Join(path_, spelling);
                if (std::optional<std::string> found = From(end)) return found;
                path_.resize(folderLength);
            }
        }
        if (lastMayBeMissing_ && last) {
            Join(path_, component);
            return path_;
        }
        return std::nullopt;
    }

    std::string_view name_;
    bool lastMayBeMissing_;
    std::string path_;
};

// A file of the name in some case wins over making a new one, in whichever
// of the folders it lies.
std::optional<std::string> ResolveBelow(std::string_view folder, std::string_view mapped, bool lastMayBeMissing) {
    if (std::optional<std::string> found = Search(folder, mapped, false).Find()) return found;
    if (!lastMayBeMissing) return std::nullopt;
    return Search(folder, mapped, true).Find();
}

bool FolderOfExists(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return true;
    struct stat info {};
    return ::stat(slash == 0 ? "/" : path.substr(0, slash).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::string> Resolve(std::string_view windowsPath, bool lastMayBeMissing) {
    const std::string mapped = MapHostPath(windowsPath);
    if (mapped.empty() || mapped.find('\0') != std::string::npos) return std::nullopt;
    if (Exists(mapped)) return mapped;
    if (mapped.front() != '/') return ResolveBelow("", mapped, lastMayBeMissing);
    const std::string host = ActiveHostFolder();
    if (host == "/") return ResolveBelow(host, mapped, lastMayBeMissing);
    if (mapped.size() > host.size() && mapped.compare(0, host.size(), host) == 0 && mapped[host.size()] == '/') {
        return ResolveBelow(host, std::string_view(mapped).substr(host.size()), lastMayBeMissing);
    }
    if (lastMayBeMissing && FolderOfExists(mapped)) return mapped;
    return std::nullopt;
}

}  // namespace

std::string MapHostPath(std::string_view windowsPath) {
    std::string mapped(windowsPath);
    std::replace(mapped.begin(), mapped.end(), '\\', '/');
    return mapped;
}

std::optional<std::string> FindInHostFolder(std::string_view hostFolder, std::string_view name, std::string* refusal) {
    const std::string mapped = MapHostPath(name);
    if (mapped.find('\0') != std::string::npos || hostFolder.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view below = mapped;
    if (!hostFolder.empty()) below.remove_prefix(std::min(below.size(), below.find_first_not_of('/')));
    std::string asWritten(hostFolder);
    Join(asWritten, below);
    std::optional<std::string> found;
    if (!asWritten.empty() && Exists(asWritten)) {
        found = std::move(asWritten);
    } else {
        found = Search(hostFolder, below, false).Find();
    }
    if (found && !InsideHostFolder(hostFolder, found->c_str())) {
        if (refusal != nullptr) *refusal = OutsideHostFolder;
        return std::nullopt;
    }
    return found;
}

std::optional<std::string> FindHostPath(std::string_view windowsPath) { return Resolve(windowsPath, false); }

std::optional<std::string> HostPathForWriting(std::string_view windowsPath) { return Resolve(windowsPath, true); }

std::string ResolveHostPath(const std::string& windowsPath) {
    std::optional<std::string> found = FindHostPath(windowsPath);
    return found ? *found : MapHostPath(windowsPath);
}

void ForgetFolderNames() {
    if (World* world = ActiveWorld()) world->folderNames.clear();
}

FolderReadListener SetFolderReadListener(FolderReadListener listener) {
    return std::exchange(folderReadListener, listener);
}

}  // namespace sim
