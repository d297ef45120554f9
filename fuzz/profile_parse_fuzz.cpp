// The profile (INI) parser alone, on text in memory: no file and no cache.
// Every section and every key it keeps is found again by name, in any letter
// case; the first key of a name is the one found, later ones are marked as
// hidden; every line number lies within the text.

#include <cctype>
#include <cstdint>
#include <string>

#include "FuzzHost.h"
#include "padsim/ProfileFile.h"

namespace {

std::string Flipped(std::string text) {
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        c = static_cast<char>(std::islower(u) ? std::toupper(u) : std::tolower(u));
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const sim::ProfileDocument document = sim::ParseProfileText(text, "fuzz.ini");
    int lines = 1;
    for (char c : text) lines += c == '\n';
    auto within = [&](int line) { return line >= 1 && line <= lines; };
    for (const sim::ProfileSection& section : document.sections) {
        if (document.FindSection(section.name) != &section) fuzz::Fail("section [" + section.name + "] is not found");
        if (section.headerLines.empty()) fuzz::Fail("section [" + section.name + "] has no header line");
        for (int line : section.headerLines) {
            if (!within(line)) fuzz::Fail("header of [" + section.name + "] beyond the text");
        }
        const std::string flippedSection = Flipped(section.name);
        int previous = 0;
        for (const sim::ProfileEntry& entry : section.entries) {
            if (!within(entry.line) || entry.line < previous) {
                fuzz::Fail("key " + entry.key + " of [" + section.name + "] beyond the text or out of order");
            }
            previous = entry.line;
            const sim::ProfileEntry* found = section.Find(entry.key);
            if (found == nullptr || document.Find(flippedSection, Flipped(entry.key)) != found) {
                fuzz::Fail("key " + entry.key + " of [" + section.name + "] is not found by its name in any case");
            }
            if ((found == &entry) == entry.hidden || found->line > entry.line) {
                fuzz::Fail("key " + entry.key + " of [" + section.name + "]: not the first of its name that wins");
            }
            if (entry.value.find('\0') != std::string::npos) fuzz::Fail("a value holds a NUL byte");
        }
    }
    for (const sim::ProfileEntry& entry : document.entriesOutsideSections) {
        if (!within(entry.line)) fuzz::Fail("key " + entry.key + " beyond the text");
    }
    for (const sim::ProfileLine& line : document.ignoredLines) {
        if (!within(line.line)) fuzz::Fail("an ignored line beyond the text");
    }
    return 0;
}
