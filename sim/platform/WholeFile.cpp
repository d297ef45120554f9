#include "WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace sim {

// One allocation of the size the file says it has, grown only if it grows
// while read: every profile lookup that finds a file changed reads it.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* problem) {
    // O_NONBLOCK: a pipe of that name must not hold the open; a device or a
    // pipe is then refused, as its read might never end (/dev/zero).
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) {
        if (problem != nullptr) *problem = "cannot be opened";
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(file, &info) != 0 || (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))) {
        ::close(file);
        if (problem != nullptr) *problem = "is not a regular file (a device or a pipe)";
        return std::nullopt;
    }
    std::string text;
    if (info.st_size > 0) text.resize(static_cast<std::size_t>(info.st_size) + 1);
    if (text.empty()) text.resize(16384);
    std::size_t filled = 0;
    bool failed = false;
    for (;;) {
        if (filled == text.size()) text.resize(text.size() * 2);
        const ssize_t count = ::read(file, text.data() + filled, text.size() - filled);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            failed = true;
            break;
        }
        filled += static_cast<std::size_t>(count);
    }
    ::close(file);
    if (failed) {
        if (problem != nullptr) *problem = "cannot be read";
        return std::nullopt;
    }
    text.resize(filled);
    return text;
}

}  // namespace sim
