#include "PathResolve.h"

#include <pthread.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "CaseInsensitive.h"
#include "FolderNames.h"
#include "StringViewHash.h"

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

// What the search of a path found for its folder part, all but its last
// component, when the file was missing: the folders that part may name, in
// the order they were searched, and the stat() answers no kept folder
// vouches for (those of folders not kept). A file missing once is asked for
// again and again (a launcher's missing mesh, for every part that shows
// it): while no kept folder has been forgotten since and those answers
// stand, the folders are the same, and each one's kept names tell about the
// file at once.
struct FolderPartSearch {
    struct Candidate {
        std::string path;
        FolderIdentity identity;
    };
    struct Asked {
        std::string path;
        bool exists = false;
        FolderIdentity identity;
    };
    std::uint64_t generation = 0;
    std::vector<Candidate> candidates;
    std::vector<Asked> asked;
    bool usable = true;  // every folder it rests on is kept or asked again
};

struct FolderPartSearches {
    std::mutex mutex;
    // Found by the caller's view of the folder part.
    std::unordered_map<std::string, FolderPartSearch, StringViewHash, std::equal_to<>> byFolderPart;
    // Whether any search is kept: while none is, a lookup takes no lock.
    std::atomic<bool> any{false};

    void Erase(decltype(byFolderPart)::iterator search) {
        byFolderPart.erase(search);
        any.store(!byFolderPart.empty(), std::memory_order_release);
    }
};

// Enough for the folders a world's files lie in; past it the searches are
// dropped and made again.
constexpr std::size_t searchesLimit = 1024;

// Held across a fork, as the kept folders are, so that a child never finds
// it locked by a thread it does not have; the child's first search finds
// the kept folders forgotten and makes its own.
FolderPartSearches& Searches() {
    static FolderPartSearches searches;
    static const bool forkHandled [[maybe_unused]] =
        ::pthread_atfork([] { Searches().mutex.lock(); }, [] { Searches().mutex.unlock(); },
                         [] { Searches().mutex.unlock(); }) == 0;
    return searches;
}

void Join(std::string& path, std::string_view component) {
    if (!path.empty() && path.back() != '/') path += '/';
    path += component;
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
    Resolution(std::string_view mapped, bool lastMayBeMissing, FolderReads& folders, FolderPartSearch* search)
        : mapped_(mapped),
          lastMayBeMissing_(lastMayBeMissing),
          // stat() reads a name up to a NUL byte; a folder's names hold none.
          namesAnswer_(mapped.find('\0') == std::string_view::npos),
          folders_(folders),
          search_(search) {
        path_.reserve(mapped.size() + 16);
        if (!mapped.empty() && mapped.front() == '/') path_.push_back('/');
    }

    std::optional<std::string> Find() {
        FolderIdentity start;
        bool known = path_ == "/" && folders_.KnownRoot(start);
        if (!known) {
            const char* folder = path_.empty() ? "." : "/";
            known = Exists(folder, &start);
            if (search_ != nullptr) search_->asked.push_back({folder, known, start});
        }
        return From(0, known ? &start : nullptr);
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
        if (search_ != nullptr && last) {
            if (identity == nullptr || dots) search_->usable = false;
            if (identity != nullptr) search_->candidates.push_back({path_, *identity});
        }

        FolderReads::KnownFolder known;
        if (!dots && identity != nullptr && namesAnswer_) known = folders_.Known(path_, *identity, component);
        Spellings spellings;
        if (known.names) spellings = SpellingsAmong(*known.names, component);

        if (dots) {
            Join(path_, component);
            if (std::optional<std::string> found = From(end, nullptr)) return found;
        } else if (known.childKnown || !known.names || !known.namesExact || spellings.asWritten) {
            FolderIdentity child = known.child;
            bool exists = known.childKnown;
            Join(path_, component);
            if (!exists) {
                exists = Exists(path_, &child);
                if (search_ != nullptr && !last) search_->asked.push_back({path_, exists, child});
                if (exists && known.names && !last) {
                    folders_.NoteChild(path_.substr(0, folderLength), *identity, component, child);
                }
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
            if (!known.names) {
                bool kept = false;
                spellings = SpellingsAmong(*folders_.Names(path_, identity, kept), component);
                if (search_ != nullptr && (!kept || identity == nullptr)) search_->usable = false;
            }
            for (const std::string& spelling : spellings.others) {
                Join(path_, spelling);
                if (std::optional<std::string> found = From(end, nullptr)) return found;
                path_.resize(folderLength);
            }
        }
        if (lastMayBeMissing_ && last) {
            Join(path_, component);
            return path_;
        }
        return std::nullopt;
    }

    std::string_view mapped_;
    bool lastMayBeMissing_;
    bool namesAnswer_;
    std::string path_;
    FolderReads& folders_;
    FolderPartSearch* search_;  // filled as the search goes, when it is one to keep
};

// What the search kept for a folder part says of a name at a glance, the
// change reports not taken: only which to ask first, the file system or
// the kept search.
enum class KeptSearchSays { Nothing, ListedAsWritten, Otherwise };

KeptSearchSays GlanceAtKeptSearch(std::string_view folderPart, std::string_view name) {
    FolderPartSearches& searches = Searches();
    if (!searches.any.load(std::memory_order_acquire)) return KeptSearchSays::Nothing;
    std::lock_guard<std::mutex> lock(searches.mutex);
    const auto found = searches.byFolderPart.find(folderPart);
    if (found == searches.byFolderPart.end()) return KeptSearchSays::Nothing;
    const std::vector<FolderPartSearch::Candidate>& candidates = found->second.candidates;
    if (candidates.empty()) return KeptSearchSays::Otherwise;
    const FolderReads::KnownFolder known =
        FolderReads::Known(candidates.front().path, candidates.front().identity, name);
    if (!known.names) {
        // Its folder was forgotten since: the search no longer stands.
        searches.Erase(found);
        return KeptSearchSays::Nothing;
    }
    return known.namesExact && !SpellingsAmong(*known.names, name).asWritten ? KeptSearchSays::Otherwise
                                                                             : KeptSearchSays::ListedAsWritten;
}

// The answer the search kept for folderPart gives for name, when it still
// stands: the first folder with another spelling of name, or none; nullopt
// when there is no such search, it no longer stands, or a folder holds name
// as written (the search is then made afresh, as it answers with the path
// as the caller wrote it).
std::optional<std::optional<std::string>> FromKeptSearch(FolderReads& folders, std::string_view folderPart,
                                                         std::string_view name, bool lastMayBeMissing) {
    FolderPartSearches& searches = Searches();
    std::lock_guard<std::mutex> lock(searches.mutex);
    const auto found = searches.byFolderPart.find(folderPart);
    if (found == searches.byFolderPart.end()) return std::nullopt;
    const FolderPartSearch& search = found->second;
    // One that no longer stands goes, so that the folder's next file is
    // asked of the file system first again.
    const auto dropped = [&] {
        searches.Erase(found);
        return std::nullopt;
    };
    if (search.generation != folders.GenerationAtStart()) return dropped();
    for (const FolderPartSearch::Asked& asked : search.asked) {
        FolderIdentity now;
        const bool exists = Exists(asked.path, &now);
        if (exists != asked.exists ||
            (exists && (now.device != asked.identity.device || now.inode != asked.identity.inode))) {
            return dropped();
        }
    }
    const bool letters = HasAsciiLetter(name);
    for (const FolderPartSearch::Candidate& candidate : search.candidates) {
        const FolderReads::KnownFolder known = folders.Known(candidate.path, candidate.identity, name);
        if (!known.names) return dropped();
        if (!known.namesExact) return std::nullopt;
        const Spellings spellings = SpellingsAmong(*known.names, name);
        if (spellings.asWritten) return std::nullopt;
        if (letters && !spellings.others.empty()) {
            std::string path = candidate.path;
            Join(path, spellings.others.front());
            return std::optional<std::string>(std::move(path));
        }
    }
    if (lastMayBeMissing && !search.candidates.empty()) {
        std::string path = search.candidates.front().path;
        Join(path, name);
        return std::optional<std::string>(std::move(path));
    }
    return std::optional<std::string>();
}

// A search during which a kept folder was forgotten may rest on what that
// folder was; it is not kept.
void KeepSearch(FolderReads& folders, std::string_view folderPart, FolderPartSearch search) {
    if (!search.usable || folders.Generation() != folders.GenerationAtStart()) return;
    search.generation = folders.GenerationAtStart();
    FolderPartSearches& searches = Searches();
    std::lock_guard<std::mutex> lock(searches.mutex);
    if (searches.byFolderPart.size() >= searchesLimit) searches.byFolderPart.clear();
    searches.byFolderPart.insert_or_assign(std::string(folderPart), std::move(search));
    searches.any.store(true, std::memory_order_release);
}

std::optional<std::string> Resolve(std::string_view windowsPath, bool lastMayBeMissing) {
    const std::string mapped = MapHostPath(windowsPath);
    if (mapped.empty()) return std::nullopt;
    // The folder part and the name, when the path ends in a name.
    const std::size_t slash = mapped.rfind('/');
    const bool named = slash != std::string::npos && slash + 1 < mapped.size() &&
                       mapped.find('\0') == std::string::npos &&
                       mapped.compare(slash + 1, std::string::npos, ".") != 0 &&
                       mapped.compare(slash + 1, std::string::npos, "..") != 0;
    const std::string_view folderPart = named ? std::string_view(mapped).substr(0, slash) : std::string_view();
    const std::string_view name = named ? std::string_view(mapped).substr(slash + 1) : std::string_view();
    // A file in a folder where none was missing yet, as most are, or one its
    // kept search lists as written, is asked of the file system at once,
    // before the reports of changes.
    const KeptSearchSays glance = named ? GlanceAtKeptSearch(folderPart, name) : KeptSearchSays::Nothing;
    if (glance != KeptSearchSays::Otherwise && Exists(mapped)) return mapped;
    FolderReads folders;
    if (glance != KeptSearchSays::Nothing) {
        if (std::optional<std::optional<std::string>> kept =
                FromKeptSearch(folders, folderPart, name, lastMayBeMissing)) {
            return *kept;
        }
        if (glance == KeptSearchSays::Otherwise && Exists(mapped)) return mapped;
    }
    // A file of that name in some case wins over making a new one, in
    // whichever of the folders it lies.
    FolderPartSearch search;
    std::optional<std::string> resolved = Resolution(mapped, false, folders, named ? &search : nullptr).Find();
    if (!resolved && named) KeepSearch(folders, folderPart, std::move(search));
    if (!resolved && lastMayBeMissing) resolved = Resolution(mapped, true, folders, nullptr).Find();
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
