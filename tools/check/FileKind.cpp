/*
 * Reads a file into memory and decides its kind from its lines. Cheap tests on the path and size
 * come first, then the read, a scan for binary bytes and last the line scan. Each refusal fills
 * the error message, and the kind is set only on success.
 */
#include "check/FileKind.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "padsim/CaseInsensitive.h"

namespace padsim::check {

namespace {

std::string Trimmed(const std::string& text) {
    // The carriage return is stripped too, so lines ending in CR LF compare like the others.
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The byte position of the first byte no text file holds, or npos.
std::size_t FirstBinaryByte(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters; as unsigned they pass, so accented text is accepted.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') return i;
        if (c == 0x7f) return i;
    }
    return std::string::npos;
}

}  // namespace

bool DetectFileKind(const std::string& file, std::string& text, FileKind& kind, std::string& error) {
    namespace fs = std::filesystem;
    // The error_code overloads report a failure through ec instead of throwing.
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        error = file + ": cannot be read: " + (fs::exists(file, ec) ? "not a file" : "no such file");
        return false;
    }
    const auto size = fs::file_size(file, ec);
    if (ec) {
        error = file + ": cannot be read";
        return false;
    }
    if (size == 0) {
        error = file +
                ": the file is empty: expected a launcher or spacecraft configuration, a guidance file or a "
                "scenario";
        return false;
    }
    // Tested before the read, so an oversized file is never loaded. Exactly 4 MiB still passes.
    if (size > MaxCheckedFileSize) {
        error = file + ": " + std::to_string(size) +
                " bytes, more than any configuration, guidance file or scenario (" +
                std::to_string(MaxCheckedFileSize >> 20) + " MiB): not checked";
        return false;
    }
    // Binary mode keeps the line endings as stored, so the offset reported below is the byte's
    // place in the file.
    std::ifstream in(file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        error = file + ": cannot be read";
        return false;
    }
    if (const std::size_t at = FirstBinaryByte(text); at != std::string::npos) {
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02x", static_cast<unsigned char>(text[at]));
        error = file + ": not a text file (byte " + byte + " at offset " + std::to_string(at) +
                "): expected a launcher or spacecraft configuration, a guidance file or a scenario";
        return false;
    }
    // These flags are only weighed after the last line, because a BEGIN_SHIPS line further down
    // still makes the file a scenario.
    bool sectionHeader = false, command = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = Trimmed(text.substr(start, end - start));
        start = end + 1;
        if (sim::EqualIgnoringCase(line, "BEGIN_SHIPS")) {
            kind = FileKind::Scenario;
            return true;
        }
        if (!line.empty() && line[0] == '[') sectionHeader = true;
        if (!line.empty() && line[0] != ';' && line.find('(') != std::string::npos) command = true;
    }
    // Sections win over commands: a configuration may hold vectors such as "(0,0,1)", whose '('
    // sets the command flag as well.
    if (sectionHeader) {
        kind = FileKind::Configuration;
        return true;
    }
    if (command) {
        kind = FileKind::Guidance;
        return true;
    }
    error = file +
            ": not a file padsim check knows: not a scenario (no BEGIN_SHIPS line), not a launcher or "
            "spacecraft configuration (no [SECTION] line), not a guidance file (no time=command(...) line)";
    return false;
}

}  // namespace padsim::check
