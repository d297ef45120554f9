/*
 * Judges from a file's size and last byte whether lines written to it during a run were lost: the
 * constructor notes the size before the flight, and Cut compares it with the size after.
 */
#include "TelemetryCut.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>

namespace padsim {

namespace {

long long SizeOf(const std::string& path) {
    struct stat s {};
    if (::stat(path.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) return -1;
    return static_cast<long long>(s.st_size);
}

bool EndsInNewLine(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return true;
    bool ends = true;
    // An empty file has no last byte: the seek fails and the file counts as ending well.
    if (std::fseek(file, -1, SEEK_END) == 0) ends = std::fgetc(file) == '\n';
    std::fclose(file);
    return ends;
}

}  // namespace

TelemetryWatch::TelemetryWatch(std::string path) : path_(std::move(path)), sizeBefore_(SizeOf(path_)) {}

std::string TelemetryWatch::Cut() const {
    const long long size = SizeOf(path_);
    // An unchanged size means nothing to report, so a cut line left by an earlier run is not
    // blamed on this one.
    if (size < 0 || size == sizeBefore_) return {};
    struct rlimit limit {};
    const bool atLimit = ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
                         static_cast<unsigned long long>(size) >= static_cast<unsigned long long>(limit.rlim_cur);
    if (atLimit) {
        return path_ + ": cut at " + std::to_string(size) +
               " bytes by the file-size limit; the launcher's telemetry lines after it are lost";
    }
    if (!EndsInNewLine(path_)) {
        return path_ + ": ends in a cut line (the disk full?); the launcher's telemetry lines after it are lost";
    }
    return {};
}

}  // namespace padsim
