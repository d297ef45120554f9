/*
 * Decides from ownership and permission bits whether a library may be loaded. LibraryTrusted
 * examines the file, then the folder it is named in, then the folder its links lead to, and stops
 * at the first refusal with error filled in. OthersCanChange holds the rules for files and folders
 * alike and returns a phrase that the callers build into their message.
 */
#include "LibraryTrust.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace sim {

namespace {

namespace fs = std::filesystem;

std::string Octal(mode_t mode) {
    char text[8];
    // The mask drops the file type bits: 0100666 gives "0666".
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Why someone else could change this entry, or empty when no one can.
std::string OthersCanChange(const struct stat& info, bool folder) {
    if (info.st_uid != 0 && info.st_uid != ::geteuid()) {
        return "owned by user " + std::to_string(info.st_uid) + ", neither root nor you";
    }
    // The sticky bit counts for folders only, and there it excuses group write as well as write by
    // others: mode 01777 passes, 0777 does not.
    const bool sticky = folder && (info.st_mode & S_ISVTX) != 0;
    if ((info.st_mode & S_IWOTH) != 0 && !sticky) return "writable by others (mode " + Octal(info.st_mode) + ")";
    if ((info.st_mode & S_IWGRP) != 0 && info.st_gid != ::getegid() && !sticky) {
        return "writable by group " + std::to_string(info.st_gid) + ", not yours (mode " + Octal(info.st_mode) + ")";
    }
    return {};
}

bool FolderTrusted(const fs::path& folder, const std::string& library, std::string& error) {
    struct stat info {};
    // stat fails on an empty name, so an empty folder is examined as the current one.
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    if (::stat(name.c_str(), &info) != 0) {
        error = "library " + library + " is refused: its folder " + name + " cannot be examined";
        return false;
    }
    const std::string why = OthersCanChange(info, true);
    if (why.empty()) return true;
    error =
        "library " + library + " is refused: its folder " + name + " is " + why + ", so someone else could replace it";
    return false;
}

}  // namespace

bool LibraryTrusted(const std::string& path, std::string& error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = "library " + path + " cannot be examined";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "library " + path + " is refused: it is not a regular file";
        return false;
    }
    const std::string why = OthersCanChange(info, false);
    if (!why.empty()) {
        error = "library " + path + " is refused: it is " + why;
        return false;
    }
    std::error_code ec;
    // Made absolute so that a bare file name also has a parent folder to examine.
    const fs::path given = fs::absolute(path, ec).lexically_normal();
    if (!FolderTrusted(given.parent_path(), path, error)) return false;
    const fs::path real = fs::canonical(path, ec);
    if (ec) {
        error = "library " + path + " cannot be examined (" + ec.message() + ")";
        return false;
    }
    // The second folder check is needed only when links lead elsewhere; for a plain file both
    // parents are equal and the first check stands.
    return real.parent_path() == given.parent_path() || FolderTrusted(real.parent_path(), path, error);
}

}  // namespace sim
