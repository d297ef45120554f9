#include "padsim/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <streambuf>

namespace sim {

namespace {

std::atomic<unsigned> temporaryCount{0};

std::string Cause(int error) { return std::strerror(error); }

}  // namespace

// A stream buffer straight over the descriptor: the system's answer to
// every write is seen, so a short write (EFBIG, ENOSPC) is known with its
// cause rather than as a stream that merely failed.
struct OutputFile::Buffer : std::streambuf {
    int descriptor = -1;
    int firstError = 0;  // errno of the first failed write, 0 while none
    char data[1 << 16];

    Buffer() { setp(data, data + sizeof data); }

    bool Drain() {
        const char* from = pbase();
        std::size_t left = static_cast<std::size_t>(pptr() - pbase());
        while (left > 0 && firstError == 0) {
            const ssize_t written = ::write(descriptor, from, left);
            if (written < 0) {
                if (errno == EINTR) continue;
                firstError = errno;
            } else if (written == 0) {
                firstError = EIO;
            } else {
                from += written;
                left -= static_cast<std::size_t>(written);
            }
        }
        setp(data, data + sizeof data);
        return firstError == 0;
    }
    int_type overflow(int_type c) override {
        if (!Drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return Drain() ? 0 : -1; }
};

OutputFile::OutputFile(std::string path, std::string what)
    : path_(std::move(path)), what_(what.empty() ? path_ : std::move(what)) {}

OutputFile::~OutputFile() { Abandon(); }

bool OutputFile::Open(std::string& error) {
    Abandon();
    const std::filesystem::path target(path_);
    // An unnamed file in the target's folder where the system has them: a
    // process killed while writing leaves nothing behind at all. It gets a
    // name only when whole (LinkUnnamed).
    const std::string folder = target.parent_path().empty() ? "." : target.parent_path().string();
    if (::access("/proc/self/fd", X_OK) == 0) {
        const int unnamed = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (unnamed >= 0) {
            unnamed_ = true;
            buffer_ = std::make_unique<Buffer>();
            buffer_->descriptor = unnamed;
            stream_ = std::make_unique<std::ostream>(buffer_.get());
            return true;
        }
    }
    unnamed_ = false;
    // Hidden, and named for this process, so that two padsims writing into
    // one folder never meet and a listing of the folder shows the target.
    const std::string prefix =
        (target.parent_path() / ("." + target.filename().string() + "." + std::to_string(::getpid()) + ".")).string();
    int descriptor = -1;
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
        temporary_ = prefix + std::to_string(temporaryCount++) + ".tmp";
        descriptor = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST) break;
    }
    if (descriptor < 0) {
        error = what_ + ": cannot be written (" + Cause(errno) + ")";
        temporary_.clear();
        return false;
    }
    buffer_ = std::make_unique<Buffer>();
    buffer_->descriptor = descriptor;
    stream_ = std::make_unique<std::ostream>(buffer_.get());
    return true;
}

bool OutputFile::is_open() const { return buffer_ != nullptr; }

std::ostream& OutputFile::stream() { return *stream_; }

bool OutputFile::Commit(std::string& error) {
    if (buffer_ == nullptr) {
        error = what_ + ": cannot be written (not open)";
        return false;
    }
    stream_->flush();
    int failure = buffer_->Drain() ? 0 : buffer_->firstError;
    if (failure == 0 && ::fsync(buffer_->descriptor) != 0) failure = errno;
    if (failure == 0 && unnamed_) failure = LinkUnnamed();
    if (::close(buffer_->descriptor) != 0 && failure == 0) failure = errno;
    buffer_->descriptor = -1;
    if (failure == 0 && std::rename(temporary_.c_str(), path_.c_str()) != 0) failure = errno;
    if (failure != 0) {
        std::error_code ignored;
        error =
            what_ + ": writing failed (" + Cause(failure) + "); " +
            (std::filesystem::exists(path_, ignored) ? "the file there is kept as it was" : "nothing is left there");
        Abandon();
        return false;
    }
    temporary_.clear();
    stream_.reset();
    buffer_.reset();
    return true;
}

// The whole unnamed file given a temporary name beside the target, to be
// renamed over it: a link through the descriptor's /proc entry needs no
// privilege.
int OutputFile::LinkUnnamed() {
    const std::filesystem::path target(path_);
    const std::string prefix =
        (target.parent_path() / ("." + target.filename().string() + "." + std::to_string(::getpid()) + ".")).string();
    const std::string descriptorPath = "/proc/self/fd/" + std::to_string(buffer_->descriptor);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = prefix + std::to_string(temporaryCount++) + ".tmp";
        if (::linkat(AT_FDCWD, descriptorPath.c_str(), AT_FDCWD, temporary_.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
        if (errno != EEXIST) break;
    }
    const int failure = errno;
    temporary_.clear();
    return failure;
}

void OutputFile::Abandon() {
    if (buffer_ != nullptr && buffer_->descriptor >= 0) ::close(buffer_->descriptor);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    stream_.reset();
    buffer_.reset();
}

bool WriteOutputFile(const std::string& path, std::string_view text, std::string& error, const std::string& what) {
    OutputFile file(path, what);
    if (!file.Open(error)) return false;
    file.stream().write(text.data(), static_cast<std::streamsize>(text.size()));
    return file.Commit(error);
}

}  // namespace sim
