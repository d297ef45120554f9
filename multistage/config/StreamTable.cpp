/*
 * Keeps the module's named particle stream specs in a fixed-capacity table and supplies the two
 * built-in ones. AddStream relies on FindStream to turn away a name already held, so the first
 * spec under a name stays. FindStream hands out a pointer into the table, through which the stored
 * spec itself can be changed.
 */
#include "multistage/StreamTable.h"

#include <cstring>

#include "ConfigText.h"

namespace multistage {

StreamTable& ModuleStreams() {
    static StreamTable table;
    return table;
}

TableAdd AddStream(StreamTable& table, const char* name, const PARTICLESTREAMSPEC& spec) {
    // Looked up before the capacity test, so a full table still answers AlreadyPresent for a name
    // it holds.
    if (FindStream(table, name) != nullptr) return TableAdd::AlreadyPresent;
    if (table.count >= StreamTableCapacity) return TableAdd::Full;
    StreamEntry& entry = table.entries[table.count++];
    config_text::CopyField(entry.name, sizeof(entry.name), name);
    entry.spec = spec;
    return TableAdd::Added;
}

PARTICLESTREAMSPEC* FindStream(StreamTable& table, const char* name) {
    // Null and empty names never match, whatever the table holds.
    if (name == nullptr || name[0] == '\0') return nullptr;
    for (int i = 0; i < table.count; ++i) {
        // Names are stored cut to their field; a longer name matches its cut form.
        if (std::strncmp(table.entries[i].name, name, StreamNameSize - 1) == 0) return &table.entries[i].spec;
    }
    return nullptr;
}

PARTICLESTREAMSPEC BuiltInContrail() {
    // Few, long-lived particles: 5 a second for 8 s, about 40 at a time at full level.
    return PARTICLESTREAMSPEC{0,
                              8,
                              5,
                              150,
                              0.3,
                              8,
                              4,
                              3,
                              PARTICLESTREAMSPEC::DIFFUSE,
                              PARTICLESTREAMSPEC::LVL_PSQRT,
                              0,
                              0.5,
                              PARTICLESTREAMSPEC::ATM_PLOG,
                              1e-6,
                              0.1,
                              nullptr};
}

PARTICLESTREAMSPEC BuiltInExhaust() {
    // Many brief particles: 20 a second for 0.3 s, about 6 at a time at full level.
    return PARTICLESTREAMSPEC{0,
                              4,
                              20,
                              150,
                              0.1,
                              0.3,
                              12,
                              2,
                              PARTICLESTREAMSPEC::EMISSIVE,
                              PARTICLESTREAMSPEC::LVL_PSQRT,
                              0,
                              0.5,
                              PARTICLESTREAMSPEC::ATM_PLOG,
                              1e-6,
                              0.1,
                              nullptr};
}

}  // namespace multistage
