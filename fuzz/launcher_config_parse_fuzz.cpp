// The launcher's configuration reader alone, through its logic library: the
// input is its file, held in memory under its name in the host folder, and
// is read into the records and the module-wide tables, emptied for each
// input, in one scratch world kept for the whole run (the reader loads the
// meshes the file names). Every count
// stays within its table and every name is terminated.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzHost.h"
#include "multistage/ConfigReader.h"
#include "multistage/ModuleTables.h"
#include "padsim/ProfileFile.h"

namespace {

using namespace multistage;

sim::Simulation& ScratchWorld() {
    static const std::unique_ptr<sim::Simulation> simulation = [] {
        fuzz::Host& host = fuzz::Host::Get();
        host.Write("Scenarios/Empty.scn", "BEGIN_SHIPS\nEND_SHIPS\n");
        auto made = std::make_unique<sim::Simulation>();
        std::string error;
        if (!made->LoadScenario(host.root() + "/Scenarios/Empty.scn", host.root(), error)) {
            fuzz::Fail("the scratch world does not load: " + error);
        }
        return made;
    }();
    return *simulation;
}

template <std::size_t N>
void CheckName(const char (&name)[N], const char* what) {
    if (std::memchr(name, '\0', N) == nullptr) fuzz::Fail(std::string(what) + " is not terminated");
}

void CheckCount(int count, int low, int high, const char* what) {
    if (count < low || count > high) fuzz::Fail(std::string(what) + " count " + std::to_string(count));
}

// A booster group's or a stage's engines and the names that dress them.
template <class Record>
void CheckEngines(const Record& r, int maxEngines, const std::string& part) {
    CheckCount(r.engineCount, 0, maxEngines, (part + " engine").c_str());
    CheckName(r.module, ("a " + part + " class").c_str());
    CheckName(r.meshName, ("a " + part + " mesh name").c_str());
    CheckName(r.exhaustTexture, ("a " + part + " exhaust texture").c_str());
    CheckName(r.stream1, ("a " + part + " stream").c_str());
    CheckName(r.stream2, ("a " + part + " stream").c_str());
}

void Check(const LauncherRecords& r) {
    CheckCount(r.boosterCount, 0, MaxBoosterGroups, "booster group");
    CheckCount(r.stageCount, 0, MaxStages, "stage");
    CheckCount(r.payloadCount, 0, MaxPayloads, "payload");
    for (int i = 0; i < r.boosterCount; ++i) {
        const BoosterGroupRec& g = r.boosters[i];
        CheckCount(g.count, 1, MaxBoostersPerGroup, "booster");
        CheckEngines(g, MaxBoosterEngines, "booster");
    }
    for (int i = 0; i < r.stageCount; ++i) {
        const StageRec& s = r.stages[i];
        CheckEngines(s, MaxStageEngines, "stage");
        CheckName(r.interstages[i].module, "an interstage class");
        CheckName(r.interstages[i].meshName, "an interstage mesh name");
    }
    CheckCount(r.fairing.count, 0, MaxFairingPieces, "fairing piece");
    CheckName(r.fairing.module, "the fairing class");
    CheckName(r.fairing.meshName, "the fairing mesh name");
    for (int i = 0; i < r.payloadCount; ++i) {
        CheckCount(r.payloads[i].meshCount, 1, MaxPayloadMeshes, "payload mesh");
        CheckName(r.payloads[i].module, "a payload class");
        CheckName(r.payloads[i].name, "a payload name");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Host& host = fuzz::Host::Get();
    sim::World& world = ScratchWorld().world();
    static const std::string path = host.root() + "/Config/Multistage/Fuzz.ini";
    sim::SetProfileText(path, std::string_view(reinterpret_cast<const char*>(data), size));
    // The records are large; one set for the whole run, reset per input.
    static const auto records = std::make_unique<LauncherRecords>();
    *records = LauncherRecords{};
    // Read as the first launcher of a world reads it: the streams and
    // textures an earlier input named would otherwise fill the module-wide
    // tables, and an input's reading would depend on the inputs before it.
    ForgetModuleTables();
    {
        // As the launcher's scenario load reads it: one read of the file.
        const sim::ProfileRead read;
        ReadLauncherConfig(*records, path.c_str());
    }
    // The parsed text goes with its input: an input that leaves allocations
    // behind makes libFuzzer look for a leak, a run of its own each time.
    sim::ForgetProfileFiles();
    // The warnings go with their input too, their repeat counts included:
    // otherwise a warning an earlier input gave is only counted for the
    // next, and every new one is an allocation left behind.
    world.warnings.clear();
    world.warningRepeats.clear();
    Check(*records);
    return 0;
}
