#include "multistage/Guidance.h"

#include <algorithm>
#include <cstring>

#include "ConfigText.h"
#include "Platform.h"
#include "multistage/GuidanceCommands.h"

namespace multistage {

namespace {

using Field = char[GuidanceFieldLength + 1];

// Hands over the text before the first separator as the field (cut to the
// field's length) and moves the rest past the separator. Without the
// separator nothing changes: the field keeps the previous field's text and
// the rest is left for the next field.
bool SplitField(const char*& rest, char separator, Field& field, const char* line = nullptr,
                GuidanceFieldPlace* place = nullptr) {
    const char* at = std::strchr(rest, separator);
    if (at == nullptr) return false;
    std::size_t length = static_cast<std::size_t>(at - rest);
    if (place != nullptr && line != nullptr) {
        *place = GuidanceFieldPlace{static_cast<std::size_t>(rest - line), static_cast<std::size_t>(at - line),
                                    length <= GuidanceFieldLength};
    }
    if (length > GuidanceFieldLength) length = GuidanceFieldLength;
    std::memcpy(field, rest, length);
    field[length] = '\0';
    rest = at + 1;
    return true;
}

// Reads one line into line (cut to GuidanceLineLength, the rest of a longer
// line dropped) without its line end. false at the end of the file with
// nothing read.
bool ReadLine(std::FILE* file, char (&line)[GuidanceLineLength + 1]) {
    std::size_t length = 0;
    int c = std::fgetc(file);
    if (c == EOF) return false;
    for (; c != EOF && c != '\n'; c = std::fgetc(file)) {
        if (length < GuidanceLineLength) line[length++] = static_cast<char>(c);
    }
    // A file written on Windows keeps its '\r' here; text mode would drop it.
    if (length > 0 && line[length - 1] == '\r') --length;
    line[length] = '\0';
    return true;
}

}  // namespace

bool ParseGuidanceLine(const char* line, GuidanceEntry& entry) {
    GuidanceLinePlaces places;
    return ParseGuidanceLine(line, entry, places);
}

bool ParseGuidanceLine(const char* line, GuidanceEntry& entry, GuidanceLinePlaces& places) {
    places = GuidanceLinePlaces{};
    if (line == nullptr) return false;
    Field field = "";
    const char* rest = line;
    if (!SplitField(rest, '=', field, line, &places.time) || *rest == '\0') return false;

    entry = GuidanceEntry{};
    entry.time = config_text::ParseNumber(field);

    SplitField(rest, '(', field);
    const GuidanceCommandSpec* command = FindGuidanceCommand(field);
    if (command == nullptr) return true;  // an entry that only passes the turn on

    entry.kind = command->kind;
    entry.args.count = command->argumentCount;
    for (int i = 0; i < command->argumentCount; ++i) {
        const bool last = i == command->argumentCount - 1;
        SplitField(rest, last ? ')' : ',', field, line, &places.args[i]);
        entry.args.values[i] =
            command->arguments[i].integer ? config_text::ParseInteger(field) : config_text::ParseNumber(field);
    }
    return true;
}

void ReadGuidance(std::FILE* file, GuidanceProgram& program) {
    if (file == nullptr) return;
    char line[GuidanceLineLength + 1];
    while (ReadLine(file, line) && line[0] != '\0') {
        GuidanceEntry entry;
        if (ParseGuidanceLine(line, entry)) program.entries.push_back(entry);
    }
}

const GuidanceEntry* LastEntryRun(const GuidanceProgram& program, std::size_t run, int kind) {
    for (std::size_t i = std::min(run, program.entries.size()); i-- > 0;) {
        if (program.entries[i].kind == kind) return &program.entries[i];
    }
    return nullptr;
}

std::uint64_t GuidanceDigest(const std::vector<GuidanceEntry>& entries) {
    // FNV-1a over each value's 64 bits, lowest byte first whatever the
    // machine's byte order.
    std::uint64_t digest = 14695981039346656037ull;
    const auto take = [&digest](std::uint64_t value) {
        for (int byte = 0; byte < 8; ++byte) {
            digest ^= (value >> (8 * byte)) & 0xffu;
            digest *= 1099511628211ull;
        }
    };
    const auto bitsOf = [](double value) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    };
    for (const GuidanceEntry& entry : entries) {
        take(bitsOf(entry.time));
        take(static_cast<std::uint64_t>(static_cast<std::uint32_t>(entry.kind)));
        take(static_cast<std::uint64_t>(static_cast<std::uint32_t>(entry.args.count)));
        for (const double value : entry.args.values) take(bitsOf(value));
    }
    return digest;
}

std::vector<PlacedGuidanceEntry> ReadPlacedGuidance(std::string_view text) {
    std::vector<PlacedGuidanceEntry> placed;
    char line[GuidanceLineLength + 1];
    int number = 0;
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        ++number;
        // Cut and line end as ReadLine has them.
        std::size_t length = std::min(end - begin, GuidanceLineLength);
        if (length > 0 && text[begin + length - 1] == '\r') --length;
        std::memcpy(line, text.data() + begin, length);
        line[length] = '\0';
        if (line[0] == '\0') break;
        PlacedGuidanceEntry entry;
        entry.line = number;
        if (ParseGuidanceLine(line, entry.entry, entry.places)) {
            for (GuidanceFieldPlace* place : {&entry.places.time, &entry.places.args[0], &entry.places.args[1],
                                              &entry.places.args[2], &entry.places.args[3], &entry.places.args[4]}) {
                place->begin += begin;
                place->end += begin;
            }
            placed.push_back(entry);
        }
        begin = end + 1;
    }
    return placed;
}

void ClearGuidance(GuidanceProgram& program) {
    program.entries.clear();
    program.cursor = 0;
    program.entryCount = 0;
    program.digest = 0;
}

bool LoadGuidanceFile(const char* path, GuidanceProgram& program) {
    ClearGuidance(program);
    if (path == nullptr) return false;
    std::FILE* file = PlatformOpenFile(path, "r");
    if (file == nullptr) return false;
    // The file is read in the frame its key is released: the stream reads
    // through a buffer of this call's own, not one it would allocate.
    char buffer[4096];
    std::setvbuf(file, buffer, _IOFBF, sizeof buffer);
    ReadGuidance(file, program);
    std::fclose(file);
    program.entryCount = program.entries.size();
    program.digest = GuidanceDigest(program.entries);
    // A file without a single entry would leave the guidance clock without a
    // first entry to start from; treating it as a failed load lets the pilot
    // fix the file and press P again.
    return !program.entries.empty();
}

}  // namespace multistage
