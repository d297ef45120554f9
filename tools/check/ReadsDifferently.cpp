/*
 * Turns three things the profile reader has recorded, repeated sections, headers without their
 * bracket and lines ended by a lone carriage return, into findings. ReadsDifferently takes them in
 * that order, so the result is grouped by kind and not sorted by line. RepeatedSection weighs a
 * copy against the first section of its name, and SectionAbove tells where the keys under a broken
 * header end up. The document is only read, and no file is opened.
 */
#include "check/ReadsDifferently.h"

#include <string>
#include <vector>

#include "check/ConfigFormat.h"

namespace padsim::check {
namespace {

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// A later copy of a section: where the first one is, and which of the
// copy's keys the first lacks or gives another value. An error when a value
// written in the copy is lost, a warning when the copy only repeats the
// first.
Finding RepeatedSection(const sim::ProfileDocument& document, const sim::ProfileSection& copy) {
    const sim::ProfileSection* first = document.FindSection(copy.name);
    std::vector<std::string> missing, otherValue;
    for (const sim::ProfileEntry& entry : copy.entries) {
        // Hidden entries stay out of the comparison, so they cannot raise the finding to an error.
        if (entry.hidden) continue;
        const sim::ProfileEntry* read = first != nullptr ? first->Find(entry.key) : nullptr;
        if (read == nullptr) {
            missing.push_back(entry.key);
        } else if (read->value != entry.value) {
            otherValue.push_back(entry.key + " (line " + std::to_string(read->line) + " is read)");
        }
    }
    std::string text = Bracketed(copy.name) + " appears again";
    // This replaces the opening text alone; the lists of missing and differing keys are still
    // appended below.
    if (copy.name.empty()) {
        text = "[] names no section, and its keys are never read";
    } else if (first != nullptr && first->headerLine > 0) {
        text += " (first at line " + std::to_string(first->headerLine) + ")";
    }
    if (!copy.name.empty()) text += ": only the first copy of a section is read, so every key of this one is ignored";
    if (!missing.empty()) text += "; not in the first copy, so left at their defaults: " + Joined(missing);
    if (!otherValue.empty()) text += "; given another value in the first copy: " + Joined(otherValue);
    // A copy that sets Mass=5 where the first has Mass=4 loses a value and is an error; one that
    // repeats Mass=4 and nothing else is a warning.
    const bool lost = !missing.empty() || !otherValue.empty();
    return Finding{copy.headerLine, lost ? Severity::Error : Severity::Warning, text};
}

// The section whose keys a line belongs to: the last header above it.
std::string SectionAbove(const sim::ProfileDocument& document, int line) {
    const sim::ProfileSection* above = nullptr;
    for (const sim::ProfileSection& section : document.sections) {
        if (section.headerLine < line) above = &section;
    }
    if (above == nullptr) return "the lines before any section, which no module reads";
    if (above->repeated) return Bracketed(above->name) + " above, a copy that is never read";
    return Bracketed(above->name) + " above";
}

}  // namespace

Findings ReadsDifferently(const sim::ProfileDocument& document) {
    Findings findings;
    for (const sim::ProfileSection& section : document.sections) {
        if (section.repeated) findings.push_back(RepeatedSection(document, section));
    }
    for (const sim::ProfileLine& header : document.unclosedHeaders) {
        Add(findings, header.line, Severity::Error,
            "\"" + header.text + "\" lacks its ']': it is no section header, and the keys below it belong to " +
                SectionAbove(document, header.line));
    }
    // One finding stands for the whole file, placed at the first such line, with the count in its
    // text.
    if (document.carriageReturnLineEnds > 0) {
        Add(findings, document.firstCarriageReturnLine, Severity::Warning,
            std::to_string(document.carriageReturnLineEnds) +
                (document.carriageReturnLineEnds == 1 ? " line ends" : " lines end") +
                " in a carriage return alone: the simulator takes each for a line end, as padsim does, but many "
                "editors show such lines as one; save the file with Windows (CR LF) or Unix (LF) line ends");
    }
    return findings;
}

}  // namespace padsim::check
