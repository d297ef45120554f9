// The profile (INI) parser alone, on text in memory: no file and no cache.
// The first section of each name and every key it keeps are found again by
// name, in any letter case, and a repeated section is not; the first key of
// a name is the one found, later ones are marked as hidden; every line
// number lies within the text.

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
    // Lines end at CRLF, LF or a CR alone.
    int lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
    }
    auto within = [&](int line) { return line >= 1 && line <= lines; };
    int previousHeader = 0;
    for (const sim::ProfileSection& section : document.sections) {
        // The first section of a name is found by it; a later one is a
        // repeated copy that no lookup reaches.
        const sim::ProfileSection* first = document.FindSection(section.name);
        if ((first == &section) == section.repeated) {
            fuzz::Fail("section [" + section.name + "] found though repeated, or not found though first");
        }
        if (!within(section.headerLine) || section.headerLine <= previousHeader) {
            fuzz::Fail("header of [" + section.name + "] beyond the text or out of order");
        }
        previousHeader = section.headerLine;
        if (section.repeated) continue;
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
    for (const sim::ProfileEntry& entry : document.beforeAnyHeader.entries) {
        if (!within(entry.line)) fuzz::Fail("key " + entry.key + " beyond the text");
    }
    for (const sim::ProfileLine& line : document.ignoredLines) {
        if (!within(line.line)) fuzz::Fail("an ignored line beyond the text");
    }
    return 0;
}
