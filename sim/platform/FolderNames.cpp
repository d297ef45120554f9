#include "FolderNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <poll.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace sim {
namespace {

using Names = std::vector<std::string>;

struct KeptFolder {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    int watch = -1;
    std::shared_ptr<const Names> names;
    // Its names are exactly what stat() finds in it: not a folder that
    // matches names without regard to case (ext4's and tmpfs's casefold).
    bool namesExact = false;
    // What stat() said of entries that are folders (not symbolic links),
    // asked since the folder was read: while it is kept no entry of it has
    // been made, removed or renamed, and while the mount table is as it was
    // nothing has been mounted on one.
    std::vector<std::pair<std::string, FolderIdentity>> children;
};

struct KeptFolders {
    std::mutex mutex;
    int notifier = -1;  // the inotify instance; -1 before the first read or when none can be had
    int mounts = -1;    // /proc/self/mountinfo, which polls as changed when the mount table changes; -1 none
    bool tried = false;
    std::uint64_t generation = 0;  // counts the folders forgotten
    std::unordered_map<std::string, KeptFolder> byPath;
    std::unordered_map<int, std::vector<std::string>> pathsByWatch;
    // Folders read once and not kept. A folder is kept, and watched, from
    // its second read on: a process that has watches waits at its exit for
    // the kernel to retire them (a grace period, up to some 20 ms), which a
    // run that reads each folder once, as padsim run and every flight of a
    // batch do, would pay for nothing.
    std::unordered_set<std::string> readOnce;
};

// Enough for the folders a simulation resolves through; past it folders are
// read every time.
constexpr std::size_t keptLimit = 1024;
constexpr std::size_t childrenLimit = 64;  // folders noted per kept folder
// Names only: no IN_ATTRIB. A watch for an event its entries can raise
// makes the kernel mark every child it has cached when the watch is added,
// and a busy folder such as /tmp may have millions cached (14 ms for one
// watch on this project's machine, a quarter of the demo's run). Neither a
// changed mode nor times change a name; the casefold attribute can only be
// set on an empty folder, whose first entry is then reported as made.
constexpr std::uint32_t watchedChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

KeptFolders& Kept() {
    static KeptFolders kept;
    return kept;
}

bool ReportsEveryChange(int folder) {
    struct statfs system {};
    if (::fstatfs(folder, &system) != 0) return false;
    switch (static_cast<unsigned long>(system.f_type)) {
        case EXT4_SUPER_MAGIC:  // ext2 and ext3 too
        case TMPFS_MAGIC:
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC: return true;
        default: return false;
    }
}

// A folder with the casefold attribute finds a name in any case, so its
// listing alone does not tell that a name is missing; a folder whose
// attributes cannot be read is taken as one.
bool MatchesNamesExactly(int folder) {
    unsigned int flags = 0;  // the kernel reads and writes an int, whatever the request's type says
    if (::ioctl(folder, FS_IOC_GETFLAGS, &flags) != 0) return false;
    return (flags & FS_CASEFOLD_FL) == 0;
}

Names ReadNames(int folder) {
    Names names;
    alignas(dirent64) char entries[8192];
    for (ssize_t filled; (filled = ::getdents64(folder, entries, sizeof(entries))) > 0;) {
        for (ssize_t at = 0; at < filled;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
            at += entry->d_reclen;
            const std::string_view name(entry->d_name);
            if (name != "." && name != "..") names.emplace_back(name);
        }
    }
    return names;
}

void ForgetWatch(KeptFolders& kept, int watch, bool removeWatch) {
    const auto paths = kept.pathsByWatch.find(watch);
    if (paths != kept.pathsByWatch.end()) {
        for (const std::string& path : paths->second) kept.byPath.erase(path);
        kept.pathsByWatch.erase(paths);
        ++kept.generation;
    }
    if (removeWatch) ::inotify_rm_watch(kept.notifier, watch);
}

void ForgetAll(KeptFolders& kept, bool removeWatches) {
    if (removeWatches) {
        for (const auto& [watch, paths] : kept.pathsByWatch) ::inotify_rm_watch(kept.notifier, watch);
    }
    if (!kept.byPath.empty()) ++kept.generation;
    kept.byPath.clear();
    kept.pathsByWatch.clear();
}

// A child process shares its parent's notifier: it closes its copy unread
// at the fork, so that neither takes the other's events, and makes its own.
void HoldAcrossFork() { Kept().mutex.lock(); }
void ReleaseInParent() { Kept().mutex.unlock(); }
void StartAfreshInChild() {
    KeptFolders& kept = Kept();
    if (kept.notifier >= 0) ::close(kept.notifier);
    if (kept.mounts >= 0) ::close(kept.mounts);
    kept.notifier = -1;
    kept.mounts = -1;
    kept.tried = false;
    ForgetAll(kept, false);
    kept.readOnce.clear();
    ++kept.generation;  // what the parent kept is no answer here
    kept.mutex.unlock();
}

// The notifier of this process, made on first use.
void MakeNotifier(KeptFolders& kept) {
    if (kept.tried) return;
    kept.tried = true;
    static const bool forkHandled = ::pthread_atfork(HoldAcrossFork, ReleaseInParent, StartAfreshInChild) == 0;
    if (forkHandled) kept.notifier = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (kept.notifier >= 0) kept.mounts = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
}

// Every reported change forgets its folder; lost events forget them all.
void TakeEvents(KeptFolders& kept) {
    alignas(inotify_event) char events[4096];
    for (;;) {
        const ssize_t filled = ::read(kept.notifier, events, sizeof(events));
        if (filled < 0 && errno == EINTR) continue;
        if (filled < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (filled <= 0) {
            ForgetAll(kept, true);
            return;
        }
        for (ssize_t at = 0; at < filled;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if ((event->mask & IN_Q_OVERFLOW) != 0) {
                ForgetAll(kept, true);
            } else if (event->wd >= 0) {
                ForgetWatch(kept, event->wd, (event->mask & IN_IGNORED) == 0);
            }
        }
    }
}

// The names of folder under the lock, the reports already taken; isKept:
// whether they are kept, so that a change to the folder will be reported.
std::shared_ptr<const Names> NamesTaken(KeptFolders& kept, const std::string& folder, const FolderIdentity* identity,
                                        bool& isKept) {
    isKept = false;
    const std::string& path = folder;  // kept by the name as given; "" is the current folder
    const char* opened = folder.empty() ? "." : folder.c_str();
    if (kept.notifier >= 0) {
        const auto found = kept.byPath.find(path);
        if (found != kept.byPath.end()) {
            FolderIdentity now;
            if (identity != nullptr) {
                now = *identity;
            } else if (struct stat info{}; ::stat(opened, &info) == 0) {
                now = FolderIdentity{info.st_dev, info.st_ino};
            }
            if (now.device == found->second.device && now.inode == found->second.inode) {
                isKept = true;
                return found->second.names;
            }
            ForgetWatch(kept, found->second.watch, true);
        }
    }

    const int directory = ::open(opened, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) return std::make_shared<const Names>();
    // Watched before it is read: a change while it is read is reported too.
    int watch = -1;
    const bool readBefore = kept.readOnce.count(path) > 0;
    if (!readBefore && kept.notifier >= 0 && kept.readOnce.size() < keptLimit) kept.readOnce.insert(path);
    if (readBefore && kept.notifier >= 0 && kept.byPath.size() < keptLimit && ReportsEveryChange(directory)) {
        const std::string self = "/proc/self/fd/" + std::to_string(directory);
        watch = ::inotify_add_watch(kept.notifier, self.c_str(), watchedChanges);
    }
    struct stat listed {};
    const bool identified = ::fstat(directory, &listed) == 0;
    const bool namesExact = watch >= 0 && MatchesNamesExactly(directory);
    auto names = std::make_shared<const Names>(ReadNames(directory));
    ::close(directory);
    if (watch >= 0 && identified) {
        kept.byPath[path] = KeptFolder{listed.st_dev, listed.st_ino, watch, names, namesExact, {}};
        kept.pathsByWatch[watch].push_back(path);
        isKept = true;
    } else if (watch >= 0 && kept.pathsByWatch.count(watch) == 0) {
        ::inotify_rm_watch(kept.notifier, watch);
    }
    return names;
}

}  // namespace

std::shared_ptr<const Names> FolderNames(const std::string& folder, const FolderIdentity* identity) {
    FolderReads reads;
    bool isKept = false;
    return reads.Names(folder, identity, isKept);
}

// One poll() for both: most resolutions find nothing reported. A changed
// mount table forgets every kept folder, since a mount on a folder or on one
// of its entries is reported by no watch; without the mount table no entry
// is taken as known.
FolderReads::FolderReads() {
    KeptFolders& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    MakeNotifier(kept);
    if (kept.notifier < 0) return;
    pollfd watched[2] = {{kept.notifier, POLLIN, 0}, {kept.mounts, POLLPRI, 0}};
    const int ready = ::poll(watched, kept.mounts >= 0 ? 2 : 1, 0);
    if (ready < 0 || (kept.mounts >= 0 && watched[1].revents != 0)) ForgetAll(kept, true);
    if (ready < 0 || watched[0].revents != 0) TakeEvents(kept);
    generation_ = kept.generation;
}

std::uint64_t FolderReads::Generation() {
    KeptFolders& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    return kept.generation;
}

std::shared_ptr<const Names> FolderReads::Names(const std::string& folder, const FolderIdentity* identity,
                                                bool& isKept) {
    KeptFolders& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    return NamesTaken(kept, folder, identity, isKept);
}

FolderReads::KnownFolder FolderReads::Known(const std::string& folder, const FolderIdentity& identity,
                                            std::string_view child) {
    KeptFolders& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    KnownFolder view;
    if (kept.notifier < 0) return view;
    const auto found = kept.byPath.find(folder);
    if (found == kept.byPath.end() || found->second.device != identity.device ||
        found->second.inode != identity.inode) {
        return view;
    }
    view.names = found->second.names;
    view.namesExact = found->second.namesExact;
    for (const auto& [name, childIdentity] : found->second.children) {
        if (name == child) {
            view.childKnown = true;
            view.child = childIdentity;
            break;
        }
    }
    return view;
}

bool FolderReads::KnownRoot(FolderIdentity& identity) {
    KeptFolders& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    if (kept.notifier < 0 || kept.mounts < 0) return false;
    const auto found = kept.byPath.find("/");
    if (found == kept.byPath.end()) return false;
    identity = FolderIdentity{found->second.device, found->second.inode};
    return true;
}

void FolderReads::NoteChild(const std::string& folder, const FolderIdentity& identity, std::string_view child,
                            const FolderIdentity& childIdentity) {
    KeptFolders& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    if (kept.notifier < 0 || kept.mounts < 0) return;
    const auto found = kept.byPath.find(folder);
    if (found == kept.byPath.end() || found->second.device != identity.device ||
        found->second.inode != identity.inode || found->second.children.size() >= childrenLimit) {
        return;
    }
    // A symbolic link's target may change with no report in this folder.
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += child;
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0 || !S_ISDIR(entry.st_mode) || entry.st_dev != childIdentity.device ||
        entry.st_ino != childIdentity.inode) {
        return;
    }
    found->second.children.emplace_back(std::string(child), childIdentity);
}

}  // namespace sim
