// The profile functions of Platform.h, answered from the parsed files of
// ProfileFile.h, and the recording of every lookup of a key.

#include <climits>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "MissingFiles.h"
#include "Platform.h"
#include "ProfileCache.h"
#include "ProfileFile.h"

namespace sim {
namespace {

struct Answer {
    const ProfileDocument* document = nullptr;
    const ProfileSection* section = nullptr;
    const ProfileEntry* entry = nullptr;
};

// A null key or file name is answered as a missing one, and so is a null
// section for GetPrivateProfileIntA: of the Windows functions' enumeration
// forms only the list of section names is provided (see ListSectionNames).
Answer Look(const char* section, const char* key, const char* fileName) {
    Answer answer;
    if (section == nullptr || key == nullptr || fileName == nullptr) return answer;
    const ProfileSectionAnswer found = FindProfileSection(fileName, section);
    answer.document = found.document;
    if (answer.document == nullptr) {
        // A file that exists but cannot be parsed is not a missing one.
        if (found.fileMissing) ReportMissingFile(fileName);
        return answer;
    }
    answer.section = found.section;
    if (answer.section != nullptr) answer.entry = answer.section->Find(key);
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

// Leading blanks, an optional sign, decimal digits; clamped to int, since a
// wrapped value would turn a huge count into a negative or small one.
int LeadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr long long limit = static_cast<long long>(INT_MAX) + 1;
    long long magnitude = 0;
    bool anyDigit = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        anyDigit = true;
        if (magnitude <= limit) magnitude = magnitude * 10 + (text[i] - '0');
    }
    if (!anyDigit) return 0;
    if (negative) return magnitude >= limit ? INT_MIN : static_cast<int>(-magnitude);
    return magnitude >= limit ? INT_MAX : static_cast<int>(magnitude);
}

// The Windows form with a null section: the names of the file's sections in
// the order they first appear, each ended by a NUL and the list by one more.
// A list that does not fit is cut inside the name that overflows, still
// ended by two NULs, and the answer is then size - 2; an exact fit is
// answered so too. A name is listed up to a NUL byte it may hold, and a
// section with an empty name, which no module asks for, is left out. No
// file gives the empty list. It answers no key, so it is not recorded and
// a missing file is not reported: the lookups that follow are.
std::uint32_t ListSectionNames(char* buffer, std::uint32_t size, const char* fileName) {
    if (buffer == nullptr || size == 0) return 0;
    buffer[0] = '\0';
    if (size == 1 || fileName == nullptr) return 0;
    const std::shared_ptr<const ProfileDocument> document = ProfileDocumentFor(fileName);
    if (document == nullptr) return 0;
    char* out = buffer;
    std::size_t room = size - 1;  // the list's last NUL aside
    for (const ProfileSection& section : document->sections) {
        std::string_view name = section.name;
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

// The default is copied as given, blanks included: the modules' defaults
// have none, and what a caller passes is what it meant.
std::uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* defaultText, char* buffer,
                                       std::uint32_t bufferSize, const char* fileName) {
    if (section == nullptr) return sim::ListSectionNames(buffer, bufferSize, fileName);
    const sim::Answer answer = sim::Look(section, key, fileName);
    std::string_view value;
    if (answer.entry != nullptr) {
        value = answer.entry->value;
    } else if (defaultText != nullptr) {
        value = defaultText;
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
    const int result = answer.entry != nullptr ? sim::LeadingInteger(answer.entry->value) : defaultValue;
    if (sim::recording) {
        sim::Record(sim::ProfileLookupKind::Integer, section, key, fileName, answer, std::to_string(result), false);
    }
    return static_cast<unsigned int>(result);
}
