#pragma once
// Named variables that a vessel keeps in its scenario block. Each entry
// points at a field of the vessel object; the registry owns none of them.
// Registration order is the order of the written lines.

#include <array>
#include <cstdint>

#include "OrbiterTypes.h"

namespace talvane {

class SaveVarRegistry {
public:
    static constexpr int Capacity = 1000;
    static constexpr int MaxKeyLength = 15;  // longer keys are cut to this
    static constexpr int MinKeyLength = 4;   // shorter keys are refused

    // Empties the registry.
    void Clear();

    // Appends an entry. Ignored, silently, when the registry is full, when
    // the key or the variable is missing or when the key is too short.
    void RegisterInt(const char* key, std::int32_t* variable);
    void RegisterDouble(const char* key, double* variable);

    // One "key value" line per entry, integers as "%i", doubles as "%.2f".
    void SaveAll(FILEHANDLE scn) const;

    // Returns 1 when the registry takes the line, 0 when it belongs to
    // someone else. Lines beginning with "SAVEVAR" (any case) are taken and
    // change nothing: they belong to indexed variables, of which this
    // registry has none. Otherwise the first entry whose key begins the
    // line (any case) takes it; the one character after the key is skipped
    // unexamined and the value is read from the rest, 0 when unreadable.
    int LoadLine(const char* line);

    int Count() const { return count_; }

private:
    enum class Kind { Integer, Double };
    struct Entry {
        char key[MaxKeyLength + 1] = {};
        int keyLength = 0;
        Kind kind = Kind::Integer;
        std::int32_t* integer = nullptr;
        double* real = nullptr;
    };

    Entry* Append(const char* key);

    std::array<Entry, Capacity> entries_{};
    int count_ = 0;
};

}  // namespace talvane
