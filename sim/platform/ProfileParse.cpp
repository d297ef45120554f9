#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "ProfileFile.h"

namespace sim {
namespace {

std::string_view WithoutQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Moves first and last inward past the blanks Trim cuts (lineBlanks).
void TrimEnds(const char*& first, const char*& last) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (first != last && blank(*first)) ++first;
    while (last != first && blank(last[-1])) --last;
}

const std::string& NameOf(const ProfileSection& section) { return section.name; }
const std::string& NameOf(const ProfileEntry& entry) { return entry.key; }

// Where a name's probe starts in a table of mask + 1 slots.
std::size_t HomeSlot(std::string_view name, std::size_t mask) {
    const std::size_t hash = IgnoringCaseHash{}(name);
    return hash & mask;
}

std::uint64_t LengthBit(std::size_t length) { return std::uint64_t{1} << (length < 63 ? length : 63); }

// The first item of items with that name, by index; items.size() when none.
template <class Item>
std::size_t FindName(const ProfileNameIndex& index, const std::vector<Item>& items, std::string_view name) {
    if ((index.lengths & LengthBit(name.size())) == 0) return items.size();
    if (index.slots.empty()) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (EqualIgnoringCase(NameOf(items[i]), name)) return i;
        }
        return items.size();
    }
    const std::size_t mask = index.slots.size() - 1;
    for (std::size_t slot = HomeSlot(name, mask); index.slots[slot] != 0; slot = (slot + 1) & mask) {
        const std::size_t i = index.slots[slot] - 1;
        if (EqualIgnoringCase(NameOf(items[i]), name)) return i;
    }
    return items.size();
}

template <class Item>
void PutInSlot(ProfileNameIndex& index, const std::vector<Item>& items, std::size_t i) {
    const std::size_t mask = index.slots.size() - 1;
    std::size_t slot = HomeSlot(NameOf(items[i]), mask);
    while (index.slots[slot] != 0) slot = (slot + 1) & mask;
    index.slots[slot] = static_cast<std::uint32_t>(i + 1);
    ++index.filled;
}

// The table made anew, at most a quarter full, from the items that are the
// first of their names: those a lookup finds.
template <class Item>
void RebuildIndex(ProfileNameIndex& index, const std::vector<Item>& items) {
    std::size_t size = 16;
    while (size < 4 * items.size()) size *= 2;
    index.slots.assign(size, 0);
    index.filled = 0;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (FindName(index, items, NameOf(items[k])) == items.size()) PutInSlot(index, items, k);
    }
}

// Item i was just appended; first: no earlier item has its name.
template <class Item>
void NoteAppended(ProfileNameIndex& index, const std::vector<Item>& items, std::size_t i, bool first) {
    index.lengths |= LengthBit(NameOf(items[i]).size());
    if (index.slots.empty()) {
        if (items.size() > ProfileNameIndex::scanLimit) RebuildIndex(index, items);
        return;
    }
    if (!first) return;
    if (2 * (index.filled + 1) > index.slots.size()) {
        RebuildIndex(index, items);
        return;
    }
    PutInSlot(index, items, i);
}

// Index of the section, a repeated name merged into its first appearance.
std::size_t SectionNamed(ProfileDocument& document, std::string_view name, int line) {
    const std::size_t found = FindName(document.sectionIndex, document.sections, name);
    if (found != document.sections.size()) {
        document.sections[found].headerLines.push_back(line);
        return found;
    }
    ProfileSection& section = document.sections.emplace_back();
    section.name = std::string(name);
    section.headerLines.push_back(line);
    NoteAppended(document.sectionIndex, document.sections, found, true);
    return found;
}

void AddEntry(ProfileSection& section, ProfileEntry entry) {
    const std::size_t index = section.entries.size();
    const bool first = FindName(section.keyIndex, section.entries, entry.key) == index;
    entry.hidden = !first;
    section.entries.push_back(std::move(entry));
    NoteAppended(section.keyIndex, section.entries, index, first);
}

}  // namespace

const ProfileEntry* ProfileSection::Find(std::string_view key) const {
    const std::size_t found = FindName(keyIndex, entries, key);
    return found == entries.size() ? nullptr : &entries[found];
}

const ProfileSection* ProfileDocument::FindSection(std::string_view name) const {
    const std::size_t found = FindName(sectionIndex, sections, name);
    return found == sections.size() ? nullptr : &sections[found];
}

const ProfileEntry* ProfileDocument::Find(std::string_view section, std::string_view key) const {
    const ProfileSection* found = FindSection(section);
    return found == nullptr ? nullptr : found->Find(key);
}

// The lines are walked by pointer rather than through string_view's
// checked members: every lookup that finds a file changed parses it, and a
// fuzzer parses a file per input; the blanks cut are those of Trim.
ProfileDocument ParseProfileText(std::string_view text, const std::string& path) {
    ProfileDocument document;
    document.path = path;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    const char* const stop = text.data() + text.size();
    // A first look at the lines: how many may be keys after each header, so
    // that every section makes room for its entries once rather than in
    // doublings (lines that turn out to be no key only leave room unused).
    std::vector<std::uint32_t> keysAfterHeader;
    for (const char* line = text.data(); line < stop;) {
        const void* newline = std::memchr(line, '\n', static_cast<std::size_t>(stop - line));
        const char* const lineEnd = newline != nullptr ? static_cast<const char*>(newline) : stop;
        const char* first = line;
        const char* last = lineEnd;
        line = newline != nullptr ? lineEnd + 1 : stop;
        TrimEnds(first, last);
        if (first == last || *first == ';') continue;
        if (*first == '[') {
            keysAfterHeader.push_back(0);
        } else if (!keysAfterHeader.empty()) {
            ++keysAfterHeader.back();
        }
    }
    document.sections.reserve(keysAfterHeader.size());

    constexpr std::size_t noSection = static_cast<std::size_t>(-1);
    std::size_t current = noSection;
    std::size_t header = 0;
    int lineNumber = 0;
    const char* next = text.data();
    while (next < stop) {
        const void* newline = std::memchr(next, '\n', static_cast<std::size_t>(stop - next));
        const char* const lineEnd = newline != nullptr ? static_cast<const char*>(newline) : stop;
        const char* first = next;
        const char* last = lineEnd;
        next = newline != nullptr ? lineEnd + 1 : stop;
        ++lineNumber;

        TrimEnds(first, last);
        if (first == last || *first == ';') continue;
        const std::string_view line(first, static_cast<std::size_t>(last - first));

        if (*first == '[') {
            const char* nameFirst = first + 1;
            const void* close = std::memchr(nameFirst, ']', static_cast<std::size_t>(last - nameFirst));
            const char* nameLast = close != nullptr ? static_cast<const char*>(close) : last;
            TrimEnds(nameFirst, nameLast);
            current = SectionNamed(
                document, std::string_view(nameFirst, static_cast<std::size_t>(nameLast - nameFirst)), lineNumber);
            std::vector<ProfileEntry>& entries = document.sections[current].entries;
            entries.reserve(entries.size() + keysAfterHeader[header++]);
            continue;
        }

        const void* equals = std::memchr(first, '=', line.size());
        const char* keyLast = equals != nullptr ? static_cast<const char*>(equals) : first;
        const char* keyFirst = first;
        TrimEnds(keyFirst, keyLast);
        if (keyFirst == keyLast) {
            document.ignoredLines.push_back(ProfileLine{lineNumber, std::string(line)});
            continue;
        }
        const char* valueFirst = static_cast<const char*>(equals) + 1;
        const char* valueLast = last;
        TrimEnds(valueFirst, valueLast);
        std::string_view value =
            WithoutQuotes(std::string_view(valueFirst, static_cast<std::size_t>(valueLast - valueFirst)));
        if (const void* nul = std::memchr(value.data(), '\0', value.size()); nul != nullptr) {
            value = value.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - value.data()));
        }

        ProfileEntry entry{std::string(keyFirst, static_cast<std::size_t>(keyLast - keyFirst)), std::string(value),
                           lineNumber, false};
        if (current == noSection) {
            document.entriesOutsideSections.push_back(std::move(entry));
        } else {
            AddEntry(document.sections[current], std::move(entry));
        }
    }
    return document;
}

}  // namespace sim
