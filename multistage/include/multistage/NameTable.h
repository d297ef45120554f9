#pragma once
// A fixed table of values by name, kept for every launcher of the process
// (the particle streams and the exhaust textures): the first value given a
// name stays, and names are stored cut to their field.

#include <cstring>

#include "ConfigText.h"

namespace multistage {

enum class TableAdd { Added, AlreadyPresent, Full };

template <class Value, int Capacity, int NameSize>
struct NameTable {
    struct Entry {
        char name[NameSize] = {};
        Value value{};
    };
    Entry entries[Capacity];
    int count = 0;

    // A name already present (exact, case-sensitive) keeps its first value.
    TableAdd Add(const char* name, const Value& value) {
        if (Find(name) != nullptr) return TableAdd::AlreadyPresent;
        if (count >= Capacity) return TableAdd::Full;
        Entry& entry = entries[count++];
        config_text::CopyField(entry.name, sizeof(entry.name), name);
        entry.value = value;
        return TableAdd::Added;
    }

    // The stored value, or null for an empty or unknown name.
    Value* Find(const char* name) {
        if (name == nullptr || name[0] == '\0') return nullptr;
        for (int i = 0; i < count; ++i) {
            // A longer name matches its cut form.
            if (std::strncmp(entries[i].name, name, NameSize - 1) == 0) return &entries[i].value;
        }
        return nullptr;
    }
    const Value* Find(const char* name) const { return const_cast<NameTable*>(this)->Find(name); }
};

}  // namespace multistage
