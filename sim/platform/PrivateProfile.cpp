// The profile functions of Platform.h, answered from the parsed files of
// ProfileFile.h, and the recording of every lookup of a key.

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "MissingFiles.h"
#include "Platform.h"
#include "ProfileCache.h"
#include "ProfileFile.h"
#include "TrimBlanks.h"

namespace sim {
namespace {

struct Answer {
    const ProfileDocument* document = nullptr;
    const ProfileSection* section = nullptr;
    const ProfileEntry* entry = nullptr;
};

// A null key or file name is answered as a missing one, and so is a null
// section for GetPrivateProfileIntA (GetPrivateProfileStringA lists names
// for them: ListSectionNames, ListKeyNames).
// The names asked for lose their surrounding blanks, as Windows trims them.
Answer Look(const char* section, const char* key, const char* fileName) {
    Answer answer;
    if (section == nullptr || key == nullptr || fileName == nullptr) return answer;
    const ProfileSectionAnswer found = FindProfileSection(fileName, Trim(section, everyBlank));
    answer.document = found.document;
    if (answer.document == nullptr) {
        // A file that exists but cannot be parsed is not a missing one.
        if (found.fileMissing) ReportMissingFile(fileName);
        return answer;
    }
    answer.section = found.section;
    if (answer.section != nullptr) answer.entry = answer.section->Find(Trim(key, everyBlank));
    return answer;
}

// The engine runs on one thread (World.h).
bool recording = false;
std::vector<ProfileLookup> recorded;

void Record(ProfileLookupKind kind, const char* section, const char* key, const char* fileName, const Answer& answer,
            std::string value, bool truncated) {
    ProfileLookup lookup;
    lookup.kind = kind;
    lookup.file = fileName != nullptr ? fileName : "";
    lookup.resolvedFile = answer.document != nullptr ? answer.document->path : "";
    lookup.section = section != nullptr ? section : "";
    lookup.key = key != nullptr ? key : "";
    lookup.sectionFound = answer.section != nullptr;
    lookup.keyFound = answer.entry != nullptr;
    lookup.line = answer.entry != nullptr ? answer.entry->line : 0;
    lookup.value = std::move(value);
    lookup.truncated = truncated;
    recorded.push_back(std::move(lookup));
}

// GetPrivateProfileIntA's reading of a value, as Windows reads it: its first
// 29 characters, leading blanks skipped, an optional sign, then hexadecimal
// after "0x", octal after "0o", binary after "0b" (lower case only), else
// decimal digits, up to the first character that is none; the number wraps modulo
// 2^32. No digit gives 0.
unsigned int ValueAsInteger(std::string_view text) {
    text = TrimStart(text.substr(0, 29), everyBlank);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    unsigned int base = 10;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'o' || text[1] == 'b')) {
        base = text[1] == 'x' ? 16 : text[1] == 'o' ? 8 : 2;
        text.remove_prefix(2);
    }
    std::uint32_t value = 0;
    for (char c : text) {
        unsigned int digit = base;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned int>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned int>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned int>(c - 'A' + 10);
        }
        if (digit >= base) break;
        value = value * base + digit;
    }
    return negative ? 0u - value : value;
}

// A list of names as Windows' enumeration forms write it: each name ended by
// a NUL and the list by one more. A list that does not fit is cut inside the
// name that overflows, still ended by two NULs, and the answer is then
// size - 2; an exact fit is answered so too. A name is listed up to a NUL
// byte it may hold, and an empty name is left out. A list answers no key, so
// it is not recorded and a missing file is not reported: the lookups that
// follow are.
std::uint32_t WriteNameList(char* buffer, std::uint32_t size, const std::vector<std::string_view>& names) {
    if (buffer == nullptr || size == 0) return 0;
    buffer[0] = '\0';
    if (size == 1) return 0;
    char* out = buffer;
    std::size_t room = size - 1;  // the list's last NUL aside
    for (std::string_view name : names) {
        name = name.substr(0, name.find('\0'));
        if (name.empty()) continue;
        if (name.size() + 1 >= room) {
            const std::size_t kept = room - 1;
            std::memcpy(out, name.data(), kept);
            out[kept] = '\0';
            out[kept + 1] = '\0';
            return size - 2;
        }
        std::memcpy(out, name.data(), name.size());
        out[name.size()] = '\0';
        out += name.size() + 1;
        room -= name.size() + 1;
    }
    *out = '\0';
    return static_cast<std::uint32_t>(out - buffer);
}

// A null section: the name of every header in file order, a repeated one as
// often as it appears. No file gives the empty list.
std::uint32_t ListSectionNames(char* buffer, std::uint32_t size, const char* fileName) {
    std::vector<std::string_view> names;
    const std::shared_ptr<const ProfileDocument> document =
        fileName != nullptr ? ProfileDocumentFor(fileName) : nullptr;
    if (document != nullptr) {
        for (const ProfileSection& section : document->sections) names.push_back(section.name);
    }
    return WriteNameList(buffer, size, names);
}

// The other enumeration form, a null key: the names of the section's keys
// in file order, a repeated one as often as it is written, listed as the
// section names are. Without a key to list (no file, no section, no key in
// it) nothing is written and the default is answered as for a missing key.
std::optional<std::uint32_t> ListKeyNames(const char* section, char* buffer, std::uint32_t size, const char* fileName) {
    std::vector<std::string_view> names;
    if (fileName != nullptr) {
        if (const ProfileSection* found = FindProfileSection(fileName, Trim(section, everyBlank)).section) {
            for (const ProfileEntry& entry : found->entries) {
                if (!entry.key.empty()) names.push_back(entry.key);
            }
        }
    }
    if (names.empty()) return std::nullopt;
    return WriteNameList(buffer, size, names);
}

}  // namespace

void StartRecordingLookups() {
    recorded.clear();
    recording = true;
}

std::vector<ProfileLookup> StopRecordingLookups() {
    recording = false;
    return std::exchange(recorded, {});
}

}  // namespace sim

// The default loses its trailing spaces, as Windows cuts them: only spaces
// (a trailing tab stays), and never its first character.
std::uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* defaultText, char* buffer,
                                       std::uint32_t bufferSize, const char* fileName) {
    if (section == nullptr) return sim::ListSectionNames(buffer, bufferSize, fileName);
    if (key == nullptr) {
        if (const auto listed = sim::ListKeyNames(section, buffer, bufferSize, fileName)) return *listed;
    }
    const sim::Answer answer = sim::Look(section, key, fileName);
    std::string_view value;
    if (answer.entry != nullptr) {
        value = answer.entry->value;
    } else if (defaultText != nullptr) {
        value = defaultText;
        const std::size_t kept = value.find_last_not_of(' ') + 1;  // 0 when all spaces
        value = value.substr(0, std::max<std::size_t>(kept, value.empty() ? 0 : 1));
    }

    std::size_t copied = 0;
    if (buffer != nullptr && bufferSize > 0) {
        copied = value.size() < bufferSize ? value.size() : bufferSize - 1;
        if (copied > 0) std::memcpy(buffer, value.data(), copied);
        buffer[copied] = '\0';
    }
    if (sim::recording) {
        sim::Record(sim::ProfileLookupKind::Text, section, key, fileName, answer, std::string(value.substr(0, copied)),
                    copied < value.size());
    }
    return static_cast<std::uint32_t>(copied);
}

unsigned int GetPrivateProfileIntA(const char* section, const char* key, int defaultValue, const char* fileName) {
    const sim::Answer answer = sim::Look(section, key, fileName);
    // An empty value reads as a missing one.
    const unsigned int result = answer.entry != nullptr && !answer.entry->value.empty()
                                    ? sim::ValueAsInteger(answer.entry->value)
                                    : static_cast<unsigned int>(defaultValue);
    if (sim::recording) {
        sim::Record(sim::ProfileLookupKind::Integer, section, key, fileName, answer,
                    std::to_string(static_cast<int>(result)), false);
    }
    return result;
}
