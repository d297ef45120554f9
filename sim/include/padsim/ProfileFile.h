#pragma once
// Profile (INI) files as the profile functions of Platform.h read them, and
// the record of what a reader asked of them.
//
// Dialect, the one the modules' readers are written against:
// - "[name]" starts a section; the name is trimmed of blanks; text after
//   the ']' is ignored, a missing ']' takes the rest of the line.
// - "key=value": key and value trimmed of blanks (spaces, tabs and the '\r'
//   of a CRLF file); then one pair of matching surrounding quotes, double or
//   single, is removed from the value, so quotes keep blanks that belong to
//   it. There are no inline comments: "a ; b" is the value as written.
// - A line whose first non-blank character is ';' is a comment.
// - Section and key names match without regard to ASCII letter case.
// - Duplicates: a section that appears again is merged into the first one,
//   as Windows does, and across all of them the first key of a name wins.
// - Key lines before the first section belong to no section and no lookup
//   reaches them; lines that are none of the above are ignored. Both are
//   kept, with their line numbers, so that a checker can point at them.
// - A UTF-8 byte order mark at the start is skipped; a NUL byte ends the
//   value it appears in.
//
// The profile functions on top: a null key or file name is answered as a
// missing one; a null section lists the sections' names for
// GetPrivateProfileStringA (the one enumeration form of Windows provided;
// names cut at a NUL byte, empty ones left out) and is a missing one for
// GetPrivateProfileIntA; the default is copied as given;
// GetPrivateProfileIntA clamps a value beyond the range of int to its
// nearest end rather than wrapping it.
//
// Files are parsed once and answered from memory. A file is stat()ed once
// per read of it (see ProfileRead; outside one, before each answer), and it
// is parsed again when its size, modification or change time, or identity
// (device, inode) differ from when it was read. A rewrite that keeps all of
// those (same size, within the file system's timestamp granularity) is not
// noticed. A file missing at the first lookup of a read stays missing for
// the rest of it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CaseInsensitive.h"

namespace sim {

struct ProfileEntry {
    std::string key;      // as written, trimmed
    std::string value;    // as a lookup returns it: trimmed, quotes removed
    int line = 0;         // 1-based line number in the file
    bool hidden = false;  // an earlier key of the same name in the section wins
};

struct ProfileSection {
    std::string name;                   // as first written
    std::vector<int> headerLines;       // every "[name]" merged into this section
    std::vector<ProfileEntry> entries;  // file order, hidden duplicates included

    // The entry a lookup gets (the first of its name), or null.
    const ProfileEntry* Find(std::string_view key) const;

    // The first entry of each key, by index; empty while the section has so
    // few entries that a lookup searches them in order.
    IgnoringCaseMap<std::size_t> firstEntryOfKey;
};

struct ProfileLine {
    int line = 0;
    std::string text;  // as written, trimmed
};

struct ProfileDocument {
    std::string path;                                  // the file read (resolved path)
    std::vector<ProfileSection> sections;              // order of first appearance
    std::vector<ProfileEntry> entriesOutsideSections;  // before any "[name]"
    std::vector<ProfileLine> ignoredLines;             // neither comment, header nor key=value

    const ProfileSection* FindSection(std::string_view name) const;
    const ProfileEntry* Find(std::string_view section, std::string_view key) const;

    // Each section by index; empty while there are so few that a lookup
    // searches them in order.
    IgnoringCaseMap<std::size_t> sectionOfName;
};

// Parses profile text; path is stored as given.
ProfileDocument ParseProfileText(std::string_view text, const std::string& path);

// The parsed file named by a simulator path (resolved as PlatformOpenFile
// resolves it for reading), re-read if it changed; null when there is no such
// regular file or it cannot be read. The document stays valid as long as the
// caller holds it, even after the file changes.
std::shared_ptr<const ProfileDocument> ProfileDocumentFor(std::string_view path);

// A profile file in memory: until the files are forgotten, every lookup of
// path (the name exactly as a caller gives it) is answered from text, and
// no file is asked for. For readers driven on text rather than on files.
void SetProfileText(std::string_view path, std::string_view text);

// Drops every parsed file and every text set, so that the next lookup reads
// from disk again.
void ForgetProfileFiles();

// One read of the profile files, as one module callback makes it: a reader
// asks a file for hundreds of keys in a row, and the file cannot be meant
// to change between them. While a read is open each file is checked for
// change at its first lookup only; outside every read each lookup checks.
// Reads nest, and each one, opened or closed, starts the checks afresh.
class ProfileRead {
public:
    ProfileRead();
    ~ProfileRead();
    ProfileRead(const ProfileRead&) = delete;
    ProfileRead& operator=(const ProfileRead&) = delete;

private:
    std::uint64_t enclosing_;  // the read this one is nested in; 0 none
};

// Lookup recording: between Start and Stop every call of the profile
// functions that asks for a key is recorded, in call order (a listing of
// section names answers no key and is not). Off by default; when off a
// lookup pays one flag test. Starting again discards what was recorded.
enum class ProfileLookupKind { Text, Integer };

struct ProfileLookup {
    ProfileLookupKind kind = ProfileLookupKind::Text;
    std::string file;          // the name as the caller gave it
    std::string resolvedFile;  // the file read; empty when none was found
    std::string section;       // as asked; empty for a null name
    std::string key;
    bool sectionFound = false;
    bool keyFound = false;
    int line = 0;  // line of the entry found, 0 when none
    // What the caller received: the text, cut to its buffer; for an integer
    // lookup the result as signed decimal text.
    std::string value;
    bool truncated = false;  // the text did not fit the caller's buffer
};

void StartRecordingLookups();
std::vector<ProfileLookup> StopRecordingLookups();

}  // namespace sim
