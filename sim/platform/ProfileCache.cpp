#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "HostContainment.h"
#include "PathResolve.h"
#include "ProfileCache.h"
#include "ProfileFile.h"
#include "WholeFile.h"

namespace sim {
namespace {

// What tells a file read earlier from the file now on disk.
struct FileSignature {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileSignature& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

std::optional<FileSignature> RegularFileSignature(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return FileSignature{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

struct CachedFile {
    std::string resolvedPath;
    FileSignature signature;
    std::shared_ptr<const ProfileDocument> document;  // null: missing or unreadable
    bool missing = false;                             // no file of the name, in any letter case
    bool inMemory = false;                            // set by SetProfileText, never checked
    std::uint64_t checkedInRead = 0;                  // the read that last checked it; 0 none
    // The host folder it was found inside (HostContainment.h); empty: found
    // while no world was active. Found again when asked in another.
    std::string checkedHost;
};

// The engine and the modules run on one thread (World.h): the cache is
// plain state of the process.
//
// Keyed by the name as callers give it, so a repeated lookup never makes a
// new path resolution.
std::map<std::string, CachedFile, std::less<>> files;
// Counts every entry made, replaced or dropped: while it stays the same,
// the documents and sections found stand.
std::uint64_t changes = 0;
// The open read (0: none) and the serial the next one gets.
std::uint64_t openRead = 0;
std::uint64_t nextRead = 1;

// The last answer within the open read.
struct LastLookup {
    std::uint64_t read = 0;  // the read it was given in; 0: none
    std::uint64_t changes = 0;
    std::string path;
    const CachedFile* file = nullptr;
    bool sectionKnown = false;
    std::string section;
    const ProfileSection* foundSection = nullptr;
};
LastLookup last;

// The entry for path, checked against the disk unless the open read has
// checked it already.
const CachedFile& Load(std::string_view path) {
    auto cached = files.find(path);
    if (cached != files.end()) {
        CachedFile& entry = cached->second;
        if (entry.inMemory || (openRead != 0 && entry.checkedInRead == openRead)) return entry;
        if (entry.document && entry.checkedHost == ContainingHostFolder()) {
            const std::optional<FileSignature> now = RegularFileSignature(entry.resolvedPath);
            if (now && *now == entry.signature) {
                entry.checkedInRead = openRead;
                return entry;
            }
        }
    }

    // Resolved again rather than re-read in place: a file that went away may
    // have been replaced by one of the same name in another letter case.
    CachedFile fresh;
    fresh.checkedInRead = openRead;
    std::optional<std::string> resolved = FindHostPath(path);
    fresh.missing = !resolved;
    fresh.checkedHost = std::string(ContainingHostFolder());
    // Refused, not missing: nothing of the file is read, and the module
    // gets its defaults as for a file that is not there.
    if (resolved && !InsideActiveHostFolder(resolved->c_str())) {
        ReportRefusedFile(path, OutsideHostFolder);
        resolved.reset();
    } else if (resolved && IsSpecialFile(resolved->c_str())) {
        ReportRefusedFile(path, NotARegularFile);
        resolved.reset();
    }
    if (resolved) {
        const std::optional<FileSignature> signature = RegularFileSignature(*resolved);
        const std::optional<std::string> text = signature ? ReadWholeFile(*resolved) : std::nullopt;
        if (text) {
            fresh.resolvedPath = *resolved;
            fresh.signature = *signature;
            fresh.document = std::make_shared<const ProfileDocument>(ParseProfileText(*text, *resolved));
        }
    }
    ++changes;
    if (cached == files.end()) cached = files.emplace(std::string(path), CachedFile{}).first;
    cached->second = std::move(fresh);
    return cached->second;
}

}  // namespace

std::shared_ptr<const ProfileDocument> ProfileDocumentFor(std::string_view path) {
    if (path.empty()) return nullptr;
    return Load(path).document;
}

ProfileSectionAnswer FindProfileSection(const char* path, std::string_view section) {
    ProfileSectionAnswer answer;
    if (path == nullptr || path[0] == '\0') {
        answer.fileMissing = true;
        return answer;
    }
    const bool remembered = openRead != 0 && last.read == openRead && last.changes == changes && last.path == path;
    if (!remembered) {
        const CachedFile& file = Load(path);
        if (openRead != 0) {
            last.read = openRead;
            last.changes = changes;
            last.path.assign(path);
            last.file = &file;
            last.sectionKnown = false;
        }
        answer.document = file.document.get();
        answer.fileMissing = file.missing;
        if (openRead == 0) {
            if (answer.document != nullptr) answer.section = answer.document->FindSection(section);
            return answer;
        }
    }
    answer.document = last.file->document.get();
    answer.fileMissing = last.file->missing;
    if (answer.document == nullptr) return answer;
    if (!last.sectionKnown || last.section != section) {
        last.section.assign(section);
        last.foundSection = answer.document->FindSection(section);
        last.sectionKnown = true;
    }
    answer.section = last.foundSection;
    return answer;
}

void SetProfileText(std::string_view path, std::string_view text) {
    CachedFile entry;
    entry.resolvedPath = std::string(path);
    entry.document = std::make_shared<const ProfileDocument>(ParseProfileText(text, entry.resolvedPath));
    entry.inMemory = true;
    ++changes;
    files.insert_or_assign(std::string(path), std::move(entry));
}

ProfileRead::ProfileRead() : enclosing_(openRead) { openRead = nextRead++; }

// The enclosing read goes on as a fresh one: what was checked before the
// nested read is checked again.
ProfileRead::~ProfileRead() { openRead = enclosing_ != 0 ? nextRead++ : 0; }

void ForgetProfileFiles() {
    files.clear();
    ++changes;
}

}  // namespace sim
