#include <cstring>
#include <string>
#include <string_view>

#include "ProfileFile.h"
#include "TrimBlanks.h"

namespace sim {
namespace {

std::string_view WithoutQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Index of the section, a repeated name merged into its first appearance.
std::size_t SectionNamed(ProfileDocument& document, std::string_view name, int line) {
    const auto [found, isNew] = document.sectionOfName.try_emplace(std::string(name), document.sections.size());
    if (isNew) document.sections.push_back(ProfileSection{std::string(name), {}, {}, {}});
    ProfileSection& section = document.sections[found->second];
    section.headerLines.push_back(line);
    return found->second;
}

void AddEntry(ProfileSection& section, ProfileEntry entry) {
    const auto [found, isNew] = section.firstEntryOfKey.try_emplace(entry.key, section.entries.size());
    entry.hidden = !isNew;
    section.entries.push_back(std::move(entry));
}

}  // namespace

const ProfileEntry* ProfileSection::Find(std::string_view key) const {
    const auto found = firstEntryOfKey.find(key);
    return found == firstEntryOfKey.end() ? nullptr : &entries[found->second];
}

const ProfileSection* ProfileDocument::FindSection(std::string_view name) const {
    const auto found = sectionOfName.find(name);
    return found == sectionOfName.end() ? nullptr : &sections[found->second];
}

const ProfileEntry* ProfileDocument::Find(std::string_view section, std::string_view key) const {
    const ProfileSection* found = FindSection(section);
    return found == nullptr ? nullptr : found->Find(key);
}

ProfileDocument ParseProfileText(std::string_view text, const std::string& path) {
    ProfileDocument document;
    document.path = path;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    constexpr std::size_t noSection = static_cast<std::size_t>(-1);
    std::size_t current = noSection;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::string_view line = Trim(text.substr(0, newline));
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        ++lineNumber;
        if (line.empty() || line.front() == ';') continue;

        if (line.front() == '[') {
            const std::string_view name = line.substr(1, line.find(']') - 1);
            current = SectionNamed(document, Trim(name), lineNumber);
            continue;
        }

        const std::size_t equals = line.find('=');
        const std::string_view key =
            equals == std::string_view::npos ? std::string_view() : Trim(line.substr(0, equals));
        if (key.empty()) {
            document.ignoredLines.push_back(ProfileLine{lineNumber, std::string(line)});
            continue;
        }
        std::string_view value = WithoutQuotes(Trim(line.substr(equals + 1)));
        value = value.substr(0, value.find('\0'));

        ProfileEntry entry{std::string(key), std::string(value), lineNumber, false};
        if (current == noSection) {
            document.entriesOutsideSections.push_back(std::move(entry));
        } else {
            AddEntry(document.sections[current], std::move(entry));
        }
    }
    return document;
}

}  // namespace sim
