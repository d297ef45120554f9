#include <cstring>
#include <string>
#include <string_view>

#include "ProfileFile.h"
#include "ProfileText.h"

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

// first and last moved inward past the blanks of a line: spaces, tabs,
// vertical tabs and form feeds (Windows trims them all; a line holds no CR or
// LF). By pointer, as every input of a fuzzer is parsed.
void TrimEnds(const char*& first, const char*& last) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
    while (first != last && blank(*first)) ++first;
    while (last != first && blank(last[-1])) --last;
}

std::string_view Between(const char* first, const char* last) {
    return std::string_view(first, static_cast<std::size_t>(last - first));
}

// A list of a few names is searched in order: the map would cost an
// allocation per name, more than the searches it saves. Past this many the
// map of the first of each name takes over.
constexpr std::size_t searchedInOrder = 16;

const std::string& NameOf(const ProfileSection& section) { return section.name; }
const std::string& NameOf(const ProfileEntry& entry) { return entry.key; }

// The first item of that name, by index; items.size() when none.
template <class Item>
std::size_t FirstNamed(const IgnoringCaseMap<std::size_t>& index, const std::vector<Item>& items,
                       std::string_view name) {
    if (index.empty()) {
        // Length and last letter first: names of one length in one list
        // mostly differ at their end (ENG_1, ENG_2; STAGE_1, STAGE_2).
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::string& itemName = NameOf(items[i]);
            if (itemName.size() == name.size() &&
                (name.empty() || AsciiLower(itemName.back()) == AsciiLower(name.back())) &&
                EqualIgnoringCase(itemName, name)) {
                return i;
            }
        }
        return items.size();
    }
    const auto found = index.find(name);
    return found == index.end() ? items.size() : found->second;
}

// items.back() was just added; first: no earlier item has its name.
template <class Item>
void NoteAdded(IgnoringCaseMap<std::size_t>& index, const std::vector<Item>& items, bool first) {
    if (!index.empty()) {
        if (first) index.emplace(NameOf(items.back()), items.size() - 1);
        return;
    }
    if (items.size() <= searchedInOrder) return;
    for (std::size_t i = 0; i < items.size(); ++i) index.try_emplace(NameOf(items[i]), i);
}

// A new section for every header: only the first of a name is ever read, a
// later one is a repeated copy. The section of the lines before any header
// is the first of the empty name, so a header "[]" is always a copy.
std::size_t SectionNamed(ProfileDocument& document, std::string_view name, int line) {
    const bool first =
        !name.empty() && FirstNamed(document.sectionOfName, document.sections, name) == document.sections.size();
    document.sections.push_back(ProfileSection{std::string(name), line, !first, {}, {}});
    // Room for the usual few keys at once, rather than in doublings.
    document.sections.back().entries.reserve(8);
    NoteAdded(document.sectionOfName, document.sections, first);
    return document.sections.size() - 1;
}

void AddEntry(ProfileSection& section, ProfileEntry entry) {
    const bool first = FirstNamed(section.firstEntryOfKey, section.entries, entry.key) == section.entries.size();
    entry.hidden = !first;
    section.entries.push_back(std::move(entry));
    NoteAdded(section.firstEntryOfKey, section.entries, first);
}

}  // namespace

const ProfileEntry* ProfileSection::Find(std::string_view key) const {
    const std::size_t found = FirstNamed(firstEntryOfKey, entries, key);
    return found == entries.size() ? nullptr : &entries[found];
}

const ProfileSection* ProfileDocument::FindSection(std::string_view name) const {
    if (name.empty()) return &beforeAnyHeader;
    const std::size_t found = FirstNamed(sectionOfName, sections, name);
    return found == sections.size() ? nullptr : &sections[found];
}

const ProfileEntry* ProfileDocument::Find(std::string_view section, std::string_view key) const {
    const ProfileSection* found = FindSection(section);
    return found == nullptr ? nullptr : found->Find(key);
}

ProfileDocument ParseProfileText(std::string_view text, const std::string& path) {
    ProfileDocument document;
    document.path = path;
    std::string decoded;
    if (DecodeUtf16Profile(text, decoded)) text = decoded;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    constexpr std::size_t noHeader = static_cast<std::size_t>(-1);
    std::size_t current = noHeader;
    int lineNumber = 0;
    const char* const stop = text.data() + text.size();
    for (const char* next = text.data(); next < stop;) {
        // "\r\n", "\n" or a "\r" alone ends a line, as Windows reads them.
        const char* first = next;
        const char* last = first;
        while (last != stop && *last != '\n' && *last != '\r') ++last;
        next = last == stop ? stop : last + (*last == '\r' && last + 1 != stop && last[1] == '\n' ? 2 : 1);
        ++lineNumber;
        if (last != stop && *last == '\r' && next == last + 1) {
            if (document.carriageReturnLineEnds++ == 0) document.firstCarriageReturnLine = lineNumber;
        }
        TrimEnds(first, last);
        if (first == last || *first == ';') continue;

        // A header runs to the last ']' of its line; without one the line is
        // no header, and what follows stays in the section above.
        if (*first == '[') {
            const char* close = last;
            while (close != first && close[-1] != ']') --close;
            if (close != first) {
                const char* nameFirst = first + 1;
                const char* nameLast = close - 1;
                TrimEnds(nameFirst, nameLast);
                current = SectionNamed(document, Between(nameFirst, nameLast), lineNumber);
                continue;
            }
            document.unclosedHeaders.push_back(ProfileLine{lineNumber, std::string(Between(first, last))});
        }

        const void* equals = std::memchr(first, '=', static_cast<std::size_t>(last - first));
        if (equals == nullptr) {
            if (*first != '[')
                document.ignoredLines.push_back(ProfileLine{lineNumber, std::string(Between(first, last))});
            continue;
        }
        // "=value" is a key of the empty name.
        const char* keyFirst = first;
        const char* keyLast = static_cast<const char*>(equals);
        TrimEnds(keyFirst, keyLast);
        const char* valueFirst = static_cast<const char*>(equals) + 1;
        const char* valueLast = last;
        TrimEnds(valueFirst, valueLast);
        std::string_view value = WithoutQuotes(Between(valueFirst, valueLast));
        value = value.substr(0, value.find('\0'));

        AddEntry(current == noHeader ? document.beforeAnyHeader : document.sections[current],
                 ProfileEntry{std::string(Between(keyFirst, keyLast)), std::string(value), lineNumber, false});
    }
    return document;
}

}  // namespace sim
