#include "PathResolve.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "CaseInsensitive.h"
#include "FolderNames.h"

namespace sim {
namespace {

bool Exists(const std::string& path, FolderIdentity* identity = nullptr) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    if (identity != nullptr) *identity = FolderIdentity{info.st_dev, info.st_ino};
    return true;
}

bool HasAsciiLetter(std::string_view name) {
    return std::any_of(name.begin(), name.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// What a folder's names say of one of them: whether it is there as written,
// and its other spellings, in byte order (so the choice does not depend on
// the directory's order).
struct Spellings {
    bool asWritten = false;
    std::vector<std::string> others;
};

Spellings SpellingsAmong(const std::vector<std::string>& names, std::string_view name) {
    Spellings found;
    for (const std::string& candidate : names) {
        if (!EqualIgnoringCase(candidate, name)) continue;
        if (candidate == name) {
            found.asWritten = true;
        } else {
            found.others.push_back(candidate);
        }
    }
    std::sort(found.others.begin(), found.others.end());
    return found;
}

// One resolution: depth first over the entries each component may mean,
// the one as written first (the folder is read only when that leads
// nowhere): two folders that differ only by case (two add-ons unpacked side
// by side) are both searched, and the first path that resolves whole wins.
// With lastMayBeMissing the last component may be absent; it is then kept
// as written. The path walked is one buffer, grown by a component and cut
// back as each choice is tried.
//
// A missing file is looked for under every spelling of every folder on its
// way, and the folders on its way are kept after the first such search: a
// kept folder tells whether a component is there as written, and what
// stat() said of an entry on the way, without asking the file system again.
class Resolution {
public:
    Resolution(std::string_view mapped, bool lastMayBeMissing)
        : mapped_(mapped),
          lastMayBeMissing_(lastMayBeMissing),
          // stat() reads a name up to a NUL byte; a folder's names hold none.
          namesAnswer_(mapped.find('\0') == std::string_view::npos) {
        path_.reserve(mapped.size() + 16);
        if (!mapped.empty() && mapped.front() == '/') path_.push_back('/');
    }

    std::optional<std::string> Find() {
        FolderIdentity start;
        return From(0, Exists(path_.empty() ? "." : path_, &start) ? &start : nullptr);
    }

private:
    // The rest of the path from position, the folder walked so far in path_;
    // identity: what stat() says of that folder, when it is known.
    std::optional<std::string> From(std::size_t position, const FolderIdentity* identity) {
        while (position < mapped_.size() && mapped_[position] == '/') ++position;
        if (position == mapped_.size()) return path_;
        std::size_t end = mapped_.find('/', position);
        if (end == std::string_view::npos) end = mapped_.size();
        const std::string_view component = mapped_.substr(position, end - position);
        const bool last = mapped_.find_first_not_of('/', end) == std::string_view::npos;
        const bool dots = component == "." || component == "..";
        const std::size_t folderLength = path_.size();

        FolderReads::KnownFolder known;
        if (!dots && identity != nullptr && namesAnswer_) known = folders_.Known(path_, *identity, component);
        Spellings spellings;
        if (known.names) spellings = SpellingsAmong(*known.names, component);

        if (dots) {
            Append(component);
            if (std::optional<std::string> found = From(end, nullptr)) return found;
        } else if (known.childKnown || !known.names || !known.namesExact || spellings.asWritten) {
            FolderIdentity child = known.child;
            bool exists = known.childKnown;
            if (!exists) {
                Append(component);
                exists = Exists(path_, &child);
                if (exists && known.names && !last) {
                    folders_.NoteChild(path_.substr(0, folderLength), *identity, component, child);
                }
            } else {
                Append(component);
            }
            if (exists) {
                if (std::optional<std::string> found = From(end, &child)) return found;
            }
        }
        path_.resize(folderLength);
        if (!dots && HasAsciiLetter(component)) {
            // A name without letters has no other spelling, and its folder is
            // not read: reading a large folder (the temporary one, say) costs
            // more than all the rest of a resolution.
            if (!known.names) spellings = SpellingsAmong(*folders_.Names(path_, identity), component);
            for (const std::string& spelling : spellings.others) {
                Append(spelling);
                if (std::optional<std::string> found = From(end, nullptr)) return found;
                path_.resize(folderLength);
            }
        }
        if (lastMayBeMissing_ && last) {
            Append(component);
            return path_;
        }
        return std::nullopt;
    }

    void Append(std::string_view component) {
        if (!path_.empty() && path_.back() != '/') path_ += '/';
        path_ += component;
    }

    std::string_view mapped_;
    bool lastMayBeMissing_;
    bool namesAnswer_;
    std::string path_;
    FolderReads folders_;
};

std::optional<std::string> Resolve(std::string_view windowsPath, bool lastMayBeMissing) {
    const std::string mapped = MapHostPath(windowsPath);
    if (mapped.empty()) return std::nullopt;
    if (Exists(mapped)) return mapped;
    // A file of that name in some case wins over making a new one, in
    // whichever of the folders it lies.
    std::optional<std::string> resolved = Resolution(mapped, false).Find();
    if (!resolved && lastMayBeMissing) resolved = Resolution(mapped, true).Find();
    if (!resolved || resolved->empty()) return std::nullopt;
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

std::optional<std::string> FindHostPath(std::string_view windowsPath) { return Resolve(windowsPath, false); }

std::optional<std::string> HostPathForWriting(std::string_view windowsPath) { return Resolve(windowsPath, true); }

std::string ResolveHostPath(const std::string& windowsPath) {
    std::optional<std::string> found = FindHostPath(windowsPath);
    return found ? *found : MapHostPath(windowsPath);
}

}  // namespace sim
