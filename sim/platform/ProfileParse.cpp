/*
 * Turns the text of a profile file into a ProfileDocument and answers lookups in it.
 * ParseProfileText walks the text once, line by line: a header picks the current section through
 * SectionNamed, and each key line then goes to that section through AddEntry. Sections and entries
 * stay in file order in vectors, while the index maps hold positions in those vectors, so the Find
 * methods reach the first match without a scan.
 */
#include <cstddef>
#include <string>
#include <string_view>

#include "ProfileFile.h"
#include "TrimBlanks.h"

namespace sim {
namespace {

// Takes off one pair only, and only when both ends carry the same mark: "half' stays whole, and so
// does a lone quote, which the size test keeps from matching itself.
std::string_view WithoutQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Index of the section, a repeated name merged into its first appearance.
std::size_t SectionNamed(ProfileDocument& document, std::string_view name, int line) {
    auto found = document.sectionIndex.find(name);
    if (found != document.sectionIndex.end()) {
        document.sections[found->second].headerLines.push_back(line);
        return found->second;
    }
    // Callers get a position, not a reference, because a later emplace_back may move the sections.
    const std::size_t index = document.sections.size();
    document.sectionIndex.emplace(std::string(name), index);
    ProfileSection& section = document.sections.emplace_back();
    section.name = std::string(name);
    section.headerLines.push_back(line);
    return index;
}

// The first of several equal keys wins: emplace leaves an existing index entry alone, so a later
// duplicate is stored but hidden from Find.
void AddEntry(ProfileSection& section, ProfileEntry entry) {
    const bool first = section.keyIndex.emplace(entry.key, section.entries.size()).second;
    entry.hidden = !first;
    section.entries.push_back(std::move(entry));
}

}  // namespace

const ProfileEntry* ProfileSection::Find(std::string_view key) const {
    auto found = keyIndex.find(key);
    return found == keyIndex.end() ? nullptr : &entries[found->second];
}

const ProfileSection* ProfileDocument::FindSection(std::string_view name) const {
    auto found = sectionIndex.find(name);
    return found == sectionIndex.end() ? nullptr : &sections[found->second];
}

const ProfileEntry* ProfileDocument::Find(std::string_view section, std::string_view key) const {
    const ProfileSection* found = FindSection(section);
    return found == nullptr ? nullptr : found->Find(key);
}

ProfileDocument ParseProfileText(std::string_view text, const std::string& path) {
    ProfileDocument document;
    document.path = path;
    // With the mark left in place, a header on the first line would not start with '[' and would
    // be ignored.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    constexpr std::size_t noSection = static_cast<std::size_t>(-1);
    std::size_t current = noSection;
    int lineNumber = 0;
    std::size_t position = 0;
    while (position < text.size()) {
        std::size_t end = text.find('\n', position);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(position, end - position);
        position = end + 1;
        ++lineNumber;

        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == ';') continue;

        if (line.front() == '[') {
            std::string_view name = line.substr(1);
            const std::size_t close = name.find(']');
            // Without a closing bracket the name runs to the end of the line; text after a bracket
            // is dropped.
            if (close != std::string_view::npos) name = name.substr(0, close);
            current = SectionNamed(document, Trim(name), lineNumber);
            continue;
        }

        const std::size_t equals = line.find('=');
        const std::string_view key =
            equals == std::string_view::npos ? std::string_view{} : Trim(line.substr(0, equals));
        if (key.empty()) {
            document.ignoredLines.push_back(ProfileLine{lineNumber, std::string(line)});
            continue;
        }
        std::string_view value = WithoutQuotes(Trim(line.substr(equals + 1)));
        // Cut after the quotes are off, since cutting first could lose the closing quote and leave
        // the opening one in the value.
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
