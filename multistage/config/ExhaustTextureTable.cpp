#include "multistage/ExhaustTextureTable.h"

#include <cstring>

#include "ConfigText.h"

namespace multistage {

ExhaustTextureTable& ModuleExhaustTextures() {
    static ExhaustTextureTable table;
    return table;
}

TableAdd AddExhaustTexture(ExhaustTextureTable& table, const char* name, SURFHANDLE texture) {
    if (FindExhaustTexture(table, name) != nullptr) return TableAdd::AlreadyPresent;
    if (table.count >= ExhaustTextureCapacity) return TableAdd::Full;
    ExhaustTextureEntry& entry = table.entries[table.count++];
    config_text::CopyField(entry.name, sizeof(entry.name), name);
    entry.texture = texture;
    return TableAdd::Added;
}

const ExhaustTextureEntry* FindExhaustTexture(const ExhaustTextureTable& table, const char* name) {
    if (name == nullptr || name[0] == '\0') return nullptr;
    for (int i = 0; i < table.count; ++i) {
        // Names are stored cut to their field; a longer name matches its cut form.
        if (std::strncmp(table.entries[i].name, name, ExhaustTextureNameSize - 1) == 0) return &table.entries[i];
    }
    return nullptr;
}

}  // namespace multistage
