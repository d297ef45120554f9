/*
 * Numbers vessels in the order they first ask and keeps a list of the sound replacements requested
 * under those numbers. All exported functions work on the one Registry behind TheRegistry(). An
 * identifier is an index into its lists of vessels and names, so a vessel must have asked for one
 * before a replacement can be recorded for it. The Padsim functions then count, read out or clear
 * what was gathered.
 */
#include "OrbiterSound.h"

#include <deque>
#include <string>
#include <vector>

#include "OrbiterAPI.h"
#include "VesselAPI.h"

namespace {

constexpr int SoundIdCount = 60;

struct Replacement {
    std::string vessel;
    int id = 0;
    std::string file;
    int stock = 0;
};

// The vessel of each identifier handed out, by identifier. Names are taken
// when the identifier is handed out, so a record stays readable after the
// vessel is gone.
struct Registry {
    // Entry i here and entry i of names belong to the same vessel. Both lists grow together and no
    // single entry is removed, which keeps the identifiers fixed until a reset.
    std::vector<OBJHANDLE> vessels;
    std::vector<std::string> names;
    std::deque<Replacement> replacements;  // deque: record texts never move
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

ORBITER_SOUND_EXPORT int GetVesselSoundID3(OBJHANDLE vessel) {
    if (vessel == nullptr || !oapiIsVessel(vessel)) return -1;
    Registry& registry = TheRegistry();
    for (std::size_t id = 0; id < registry.vessels.size(); ++id) {
        if (registry.vessels[id] == vessel) return static_cast<int>(id);
    }
    // Checked only after the search, so a vessel that already has an identifier still gets it when
    // all are taken.
    if (registry.vessels.size() >= SoundIdCount) return -1;
    const VESSEL* object = oapiGetVesselInterface(vessel);
    const char* name = object != nullptr ? object->GetName() : nullptr;
    registry.vessels.push_back(vessel);
    // A vessel without a name still adds an entry, as a skipped one would shift the names of all
    // later identifiers.
    registry.names.emplace_back(name != nullptr ? name : "");
    return static_cast<int>(registry.vessels.size() - 1);
}

ORBITER_SOUND_EXPORT int ReplaceStockOBSound3(int id, const char* file, int stock) {
    Registry& registry = TheRegistry();
    if (id < 0 || static_cast<std::size_t>(id) >= registry.vessels.size() || file == nullptr) return 0;
    // The record holds its own copies of the vessel's name and the file text, so the caller's
    // buffer may go after the call.
    registry.replacements.push_back(Replacement{registry.names[id], id, file, stock});
    return 1;
}

ORBITER_SOUND_EXPORT int PadsimSoundRecordCount() { return static_cast<int>(TheRegistry().replacements.size()); }

ORBITER_SOUND_EXPORT int PadsimSoundRecord(int index, const char** vessel, int* id, const char** file, int* stock) {
    const Registry& registry = TheRegistry();
    if (index < 0 || static_cast<std::size_t>(index) >= registry.replacements.size()) return 0;
    const Replacement& record = registry.replacements[index];
    // Each output is optional: a null pointer skips that field. The texts handed out belong to the
    // registry and must not be freed by the caller.
    if (vessel != nullptr) *vessel = record.vessel.c_str();
    if (id != nullptr) *id = record.id;
    if (file != nullptr) *file = record.file.c_str();
    if (stock != nullptr) *stock = record.stock;
    return 1;
}

ORBITER_SOUND_EXPORT void PadsimSoundReset() { TheRegistry() = Registry{}; }
