#include "scenario/SaveVarRegistry.h"

#include <cstdio>
#include <cstring>

#include "ConfigText.h"
#include "OrbiterAPI.h"

namespace talvane {

namespace {

// ASCII-only folding, so that matching does not depend on the C locale.
char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// True when text begins with prefix (length characters), ignoring case. The
// comparison stops at the end of text, so a short line is never read past.
bool BeginsWithIgnoringCase(const char* text, const char* prefix, int length) {
    for (int i = 0; i < length; ++i) {
        if (text[i] == '\0' || FoldCase(text[i]) != FoldCase(prefix[i])) return false;
    }
    return true;
}

}  // namespace

void SaveVarRegistry::Clear() {
    entries_ = {};
    count_ = 0;
}

SaveVarRegistry::Entry* SaveVarRegistry::Append(const char* key) {
    if (count_ >= Capacity || key == nullptr) return nullptr;
    const std::size_t length = std::strlen(key);
    if (length < static_cast<std::size_t>(MinKeyLength)) return nullptr;
    Entry& entry = entries_[count_++];
    entry = Entry{};
    config_text::CopyField(entry.key, sizeof(entry.key), key);
    entry.keyLength = static_cast<int>(std::strlen(entry.key));
    return &entry;
}

void SaveVarRegistry::RegisterInt(const char* key, std::int32_t* variable) {
    if (variable == nullptr) return;
    if (Entry* entry = Append(key)) {
        entry->kind = Kind::Integer;
        entry->integer = variable;
    }
}

void SaveVarRegistry::RegisterDouble(const char* key, double* variable) {
    if (variable == nullptr) return;
    if (Entry* entry = Append(key)) {
        entry->kind = Kind::Double;
        entry->real = variable;
    }
}

void SaveVarRegistry::SaveAll(FILEHANDLE scn) const {
    // Wide enough for any double in fixed notation (up to 309 integer digits).
    char value[400];
    for (int i = 0; i < count_; ++i) {
        const Entry& entry = entries_[i];
        if (entry.kind == Kind::Integer) {
            std::snprintf(value, sizeof(value), "%i", *entry.integer);
        } else {
            std::snprintf(value, sizeof(value), "%.2f", *entry.real);
        }
        oapiWriteScenario_string(scn, entry.key, value);
    }
}

int SaveVarRegistry::LoadLine(const char* line) {
    if (line == nullptr) return 0;
    if (BeginsWithIgnoringCase(line, "SAVEVAR", 7)) return 1;
    for (int i = 0; i < count_; ++i) {
        Entry& entry = entries_[i];
        if (!BeginsWithIgnoringCase(line, entry.key, entry.keyLength)) continue;
        const char* value = line + entry.keyLength;
        if (*value != '\0') ++value;  // the separator, whatever it is
        if (entry.kind == Kind::Integer) {
            *entry.integer = config_text::ParseInteger(value);
        } else {
            *entry.real = config_text::ParseNumber(value);
        }
        return 1;
    }
    return 0;
}

}  // namespace talvane
