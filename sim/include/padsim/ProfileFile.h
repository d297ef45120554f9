#pragma once
// Profile (INI) files as the profile functions of Platform.h read them, and
// the record of what a reader asked of them.
//
// Dialect: the one Windows' profile functions read (windows/
// ProfileDifferential_test.cpp compares them; docs/platform.md lists where
// padsim answers otherwise, and why).
// - Lines end at "\r\n", "\n" or a "\r" alone.
// - "[name]" starts a section: the name runs to the last ']' of the line and
//   is trimmed of blanks; text after that ']' is ignored. A line that starts
//   with '[' but holds no ']' is no header: what follows it stays in the
//   section above, and the line itself is read as any other.
// - "key=value": key and value trimmed of blanks; then one pair of matching
//   surrounding quotes, double or single, is removed from the value, so
//   quotes keep blanks that belong to it. There are no inline comments:
//   "a ; b" is the value as written. "=value" is a key with an empty name.
// - A line whose first non-blank character is ';' is a comment.
// - Section and key names match without regard to ASCII letter case.
// - Duplicates: only the first section of a name is ever read; a later
//   header of the same name opens a copy that no lookup reaches. Within a
//   section the first key of a name wins.
// - The lines before the first header form the section of the empty name;
//   a header "[]" is therefore always a copy, never read.
// - A UTF-8 byte order mark at the start is skipped; a file that starts with
//   a UTF-16 byte order mark is read as Windows-1252 text; a NUL byte ends
//   the value it appears in.
//
// The profile functions on top (Platform.h): the section and key asked for
// are trimmed of blanks; a default loses its trailing spaces; a null key or
// file name is answered as a missing one; a null section lists every header's
// name for GetPrivateProfileStringA, repeated ones included (names cut at a
// NUL byte, empty ones left out), and is a missing one for
// GetPrivateProfileIntA. GetPrivateProfileIntA reads the value's first 29
// characters: an empty value gives the default; then an optional sign, and
// hexadecimal after "0x", octal after "0o", binary after "0b" (lower case
// only), else decimal, up to the
// first other character; the number wraps modulo 2^32.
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
    std::string name;                   // as written, trimmed
    int headerLine = 0;                 // its "[name]"; 0 for the lines before any header
    bool repeated = false;              // an earlier section has its name: never read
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
    std::string path;                          // the file read (resolved path)
    std::vector<ProfileSection> sections;      // one per header, in file order, repeated ones included
    ProfileSection beforeAnyHeader;            // the lines before the first header: the empty name
    std::vector<ProfileLine> ignoredLines;     // neither comment, header nor key=value
    std::vector<ProfileLine> unclosedHeaders;  // "[name" without ']': no header
    int carriageReturnLineEnds = 0;            // lines ended by a CR alone
    int firstCarriageReturnLine = 0;           // the first of them; 0 when none

    // The section a lookup of the name reads: the first of the name.
    const ProfileSection* FindSection(std::string_view name) const;
    const ProfileEntry* Find(std::string_view section, std::string_view key) const;

    // The first section of each name by index; empty while there are so few
    // that a lookup searches them in order.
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
