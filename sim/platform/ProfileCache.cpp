#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "PathResolve.h"
#include "ProfileCache.h"
#include "ProfileFile.h"
#include "StringViewHash.h"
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
    std::shared_ptr<const ProfileDocument> document;
    std::uint64_t checkedInRead = 0;  // the read that last checked it; 0 none
};

struct ProfileCache {
    std::mutex mutex;
    // Keyed by the name as callers give it, so a repeated lookup costs one
    // hash (and a stat() at the first lookup of a read), never a new path
    // resolution.
    std::unordered_map<std::string, CachedFile, StringViewHash, std::equal_to<>> files;
    // Every change to files, a check mark included. While it stays as it was
    // when a thread was answered, the same question gets the same answer.
    std::atomic<std::uint64_t> changes{0};
};

// Reads are numbered across the process, so a serial names one read of one
// thread. Opening and closing one costs no lock: every module callback does
// it.
std::atomic<std::uint64_t> nextRead{1};

// The calling thread's last answer within its open read; dropped when a
// read opens or closes, so it holds no document beyond its read.
struct LastLookup {
    std::uint64_t read = 0;     // the read it was given in; 0: none
    std::uint64_t changes = 0;  // the cache's count of changes then
    std::string path;           // the file as the caller named it, without NUL bytes
    std::shared_ptr<const ProfileDocument> document;
    bool sectionKnown = false;
    std::string section;  // as the caller named it
    const ProfileSection* foundSection = nullptr;
};

// The calling thread's open read (0: none) and its last answer, together:
// a lookup asks for both, and each thread-local object costs a lookup of
// its own.
struct ThreadReads {
    std::uint64_t currentRead = 0;
    LastLookup last;
};
thread_local ThreadReads threadReads;

// What a file checked now is marked with: the open read, or nothing.
std::uint64_t CheckMark() { return threadReads.currentRead; }

void ForgetLastLookup(LastLookup& last) {
    last.read = 0;
    if (last.document) last.document.reset();
    last.sectionKnown = false;
    last.foundSection = nullptr;
}

bool SameName(const std::string& remembered, const char* name) { return std::strcmp(remembered.c_str(), name) == 0; }
bool SameName(const std::string& remembered, std::string_view name) { return remembered == name; }
bool IsEmpty(const char* name) { return name[0] == '\0'; }
bool IsEmpty(std::string_view name) { return name.empty(); }

ProfileCache& Cache() {
    static ProfileCache cache;
    return cache;
}

// The document for path, under the cache's lock.
std::shared_ptr<const ProfileDocument> LoadDocument(ProfileCache& cache, std::string_view path) {
    auto cached = cache.files.find(path);
    if (cached != cache.files.end()) {
        CachedFile& entry = cached->second;
        if (entry.checkedInRead != 0 && entry.checkedInRead == CheckMark()) return entry.document;
        const std::optional<FileSignature> now = RegularFileSignature(entry.resolvedPath);
        if (now && *now == entry.signature) {
            if (entry.checkedInRead != CheckMark()) {
                entry.checkedInRead = CheckMark();
                cache.changes.fetch_add(1, std::memory_order_release);
            }
            return entry.document;
        }
    }

    // Resolved again rather than re-read in place: a file that went away may
    // have been replaced by one of the same name in another letter case.
    const std::optional<std::string> resolved = FindHostPath(path);
    std::optional<FileSignature> signature;
    if (resolved) signature = RegularFileSignature(*resolved);
    std::optional<std::string> text;
    if (signature) text = ReadWholeFile(*resolved);
    if (!text) {
        if (cached != cache.files.end()) {
            cache.files.erase(cached);
            cache.changes.fetch_add(1, std::memory_order_release);
        }
        return nullptr;
    }

    auto document = std::make_shared<const ProfileDocument>(ParseProfileText(*text, *resolved));
    CachedFile entry{*resolved, *signature, document, CheckMark()};
    if (cached != cache.files.end()) {
        cached->second = std::move(entry);
    } else {
        cache.files.emplace(std::string(path), std::move(entry));
    }
    cache.changes.fetch_add(1, std::memory_order_release);
    return document;
}

// The document for path, from the thread's last answer when that still
// stands: the same file in the same open read, the cache unchanged since.
// holder keeps a document the last answer does not.
template <class Path>
const ProfileDocument* DocumentForLookup(ThreadReads& thread, Path path,
                                         std::shared_ptr<const ProfileDocument>& holder) {
    if (holder) holder.reset();
    if (IsEmpty(path)) return nullptr;
    ProfileCache& cache = Cache();
    LastLookup& last = thread.last;
    const std::uint64_t read = thread.currentRead;
    if (read != 0 && last.read == read && last.changes == cache.changes.load(std::memory_order_acquire) &&
        SameName(last.path, path)) {
        return last.document.get();
    }

    const std::string_view name(path);
    std::lock_guard<std::mutex> lock(cache.mutex);
    holder = LoadDocument(cache, name);
    if (read == 0 || holder == nullptr || name.find('\0') != std::string_view::npos) return holder.get();
    last.read = read;
    last.changes = cache.changes.load(std::memory_order_relaxed);
    last.path.assign(name);
    last.document = std::move(holder);
    last.sectionKnown = false;
    last.foundSection = nullptr;
    return last.document.get();
}

}  // namespace

std::shared_ptr<const ProfileDocument> ProfileDocumentFor(std::string_view path) {
    ThreadReads& thread = threadReads;
    std::shared_ptr<const ProfileDocument> holder;
    const ProfileDocument* document = DocumentForLookup(thread, path, holder);
    if (holder || document == nullptr) return holder;
    return thread.last.document;
}

ProfileSectionAnswer FindProfileSection(const char* path, const char* section,
                                        std::shared_ptr<const ProfileDocument>& holder) {
    ThreadReads& thread = threadReads;
    LastLookup& last = thread.last;
    ProfileSectionAnswer answer;
    answer.document = DocumentForLookup(thread, path, holder);
    if (answer.document == nullptr) return answer;
    if (last.document.get() != answer.document) {
        answer.section = answer.document->FindSection(section);
    } else if (last.sectionKnown && SameName(last.section, section)) {
        answer.section = last.foundSection;
    } else {
        answer.section = answer.document->FindSection(section);
        last.section.assign(section);
        last.foundSection = answer.section;
        last.sectionKnown = true;
    }
    return answer;
}

ProfileRead::ProfileRead() : enclosing_(threadReads.currentRead) {
    ThreadReads& thread = threadReads;
    thread.currentRead = nextRead.fetch_add(1, std::memory_order_relaxed);
    ForgetLastLookup(thread.last);
}

// The enclosing read goes on as a fresh one: what was checked before the
// nested read is checked again.
ProfileRead::~ProfileRead() {
    ThreadReads& thread = threadReads;
    thread.currentRead = enclosing_ != 0 ? nextRead.fetch_add(1, std::memory_order_relaxed) : 0;
    ForgetLastLookup(thread.last);
}

void ForgetProfileFiles() {
    ForgetLastLookup(threadReads.last);
    ProfileCache& cache = Cache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.files.clear();
    cache.changes.fetch_add(1, std::memory_order_release);
}

}  // namespace sim
