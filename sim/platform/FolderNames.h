#pragma once
// The names in a folder, as path resolution reads them to find the other
// spellings of a name. A file that is missing is looked for under every
// spelling of every folder on its way, so the same folders are read again
// and again; a folder read once is kept and answered from memory until the
// kernel reports a change in it (inotify: an entry made, removed or
// renamed, the folder itself moved or removed, or events lost), the mount
// table changes (no watch reports a mount), or its path names another
// folder. Only folders on local file systems are kept
// (ext2/3/4, tmpfs, xfs, btrfs), where every change is reported; any other
// folder is read every time. A child process forgets what its parent read
// and reads afresh.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// What stat() says a folder is.
struct FolderIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

// The entries of folder ("." for the empty path), "." and ".." left out, in
// the directory's order; empty when it cannot be read. identity, when
// given, is what stat() said of folder a moment before, and saves asking
// again whether the kept names are still those of the folder it names.
std::shared_ptr<const std::vector<std::string>> FolderNames(const std::string& folder,
                                                            const FolderIdentity* identity = nullptr);

// The reads of one path resolution, which asks for several folders in a
// row: the kernel's reports of changes are taken once, as it begins (each
// check is a system call), and its folders' names are those of that moment.
class FolderReads {
public:
    FolderReads();

    // As FolderNames, without taking the reports again; isKept: whether the
    // names are kept, so that a change in the folder forgets them.
    std::shared_ptr<const std::vector<std::string>> Names(const std::string& folder, const FolderIdentity* identity,
                                                          bool& isKept);

    // A count of the kept folders forgotten, as the reads began and now:
    // while it stays the same, every folder kept then is kept still and
    // answers as it did.
    std::uint64_t GenerationAtStart() const { return generation_; }
    std::uint64_t Generation();

    // What is kept of a folder, found without reading it or asking stat().
    struct KnownFolder {
        std::shared_ptr<const std::vector<std::string>> names;  // null: not kept
        // The names are exactly the folder's entries: a name not among them
        // is no entry of it.
        bool namesExact = false;
        // child is an entry of the folder, itself a folder, and child is
        // what stat() says of it.
        bool childKnown = false;
        FolderIdentity child;
    };
    // folder as kept, when it is kept and identity (what stat() says of
    // folder) is the kept folder's; child: the entry asked about. Without
    // reads open, as the kept folders stand, the reports not taken.
    static KnownFolder Known(const std::string& folder, const FolderIdentity& identity, std::string_view child);

    // What stat() says of "/", when it is kept and the mount table is
    // watched: the process's root folder changes only by a mount (which
    // forgets every kept folder) or by the process changing its root, which
    // padsim never does.
    bool KnownRoot(FolderIdentity& identity);

    // Notes what stat() said of folder's entry child, for as long as folder
    // is kept and the mount table stays as it is. An entry that is not a
    // folder, or is a symbolic link (whose target may change with no report
    // in folder), is not noted.
    void NoteChild(const std::string& folder, const FolderIdentity& identity, std::string_view child,
                   const FolderIdentity& childIdentity);

private:
    std::uint64_t generation_ = 0;
};

}  // namespace sim
