#pragma once
// Test support: a throw-away host folder with a launcher configuration and
// its meshes, and a world that loads it through the real multistage module.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Simulation.h"
#include "World.h"
#include "api/Handles.h"
#include "test_support/CheckedSimulation.h"
#include "test_support/HostFolder.h"
#include "vessel/MultistageVessel.h"

namespace multistage {

namespace launcher_test {

namespace fs = std::filesystem;

// A host folder of its own, removed at the end of the test, with the
// launcher's class.
class HostFolder : public test_support::HostFolder {
public:
    HostFolder() { WriteClass("Multistage", "Module = multistage\n"); }

    const fs::path& root() const { return path(); }

    // A one-group box mesh, so that a named mesh loads without a warning.
    void Mesh(const std::string& name) const {
        Write("Meshes/" + name + ".msh", "MSHX1\nGROUPS 1\nGEOM 3 1\n0 0 0\n1 0 0\n0 1 0\n0 1 2\n");
    }
    void Meshes(const std::vector<std::string>& names) const {
        for (const auto& name : names) Mesh(name);
    }
    void Texture(const std::string& name) const { Write("Textures/" + name + ".dds", "DDS "); }

    // A scenario with one launcher "L" on the pad (or in flight), the given
    // extra vessel lines, reading Config/Multistage/<config>.ini.
    std::string Scenario(const std::string& vesselLines, const std::string& fileName = "Test.scn") const {
        const std::string text =
            "BEGIN_ENVIRONMENT\n  System Sol\n  Date MJD 51544.5\nEND_ENVIRONMENT\n"
            "BEGIN_FOCUS\n  Ship L\nEND_FOCUS\n"
            "BEGIN_SHIPS\nL:Multistage\n  STATUS Landed Earth\n  POS -80.6 28.5\n  HEADING 90\n" +
            vesselLines + "END\nEND_SHIPS\n";
        return WriteScenario(fileName, text);
    }
};

// A world loaded from a scenario through the real module library.
class LauncherWorld {
public:
    bool Load(const std::string& scenarioPath, const fs::path& hostFolder) {
        return simulation.Load(scenarioPath, hostFolder.string());
    }

    sim::World& world() { return simulation.world(); }

    sim::Vessel* Find(const std::string& name) { return sim::FindVesselByName(world(), name); }

    sim::Vessel& Vessel(const std::string& name = "L") {
        sim::Vessel* vessel = Find(name);
        if (vessel == nullptr) {
            ADD_FAILURE() << "no vessel " << name;
            static sim::Vessel none;
            return none;
        }
        return *vessel;
    }

    // The module's own object behind the launcher: the records and counters
    // are public so that tests can read what the reader and build did.
    MultistageVessel& Launcher(const std::string& name = "L") {
        return *static_cast<MultistageVessel*>(Vessel(name).object);
    }

    // A host warning containing this text must come; any other fails the test.
    void ExpectWarning(const std::string& part) { simulation.ExpectWarning(part); }

    test_support::CheckedSimulation simulation;
};

inline bool Near(const VECTOR3& a, const VECTOR3& b, double tolerance = 1e-9) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

inline std::string Text(const VECTOR3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// Mesh slots still present, in order.
inline std::vector<sim::MeshSlot> PresentMeshes(const sim::Vessel& vessel) {
    std::vector<sim::MeshSlot> meshes;
    for (const auto& slot : vessel.meshes) {
        if (slot.present) meshes.push_back(slot);
    }
    return meshes;
}

}  // namespace launcher_test

namespace launcher_test {

// Writes the configuration as Config/Multistage/Test.ini and loads a
// launcher reading it, with the scenario lines given (on the pad unless they
// say otherwise).
inline bool LoadLauncher(LauncherWorld& world, const HostFolder& host, const std::string& ini,
                         const std::string& lines = "CONFIGURATION 0\n") {
    host.Write("Config/Multistage/Test.ini", ini);
    return world.Load(host.Scenario("  CONFIG_FILE Config\\Multistage\\Test.ini\n" + lines), host.root());
}

}  // namespace launcher_test

namespace launcher_test {

// One configuration file and what the loaded launcher must show.
struct LauncherCase {
    const char* name;
    const char* ini;
    std::vector<std::string> meshes;            // mesh files to provide
    std::vector<std::string> expectedWarnings;  // parts of host warnings the case causes
    std::function<void(const MultistageVessel&, const sim::Vessel&)> check;
};

inline std::string CaseName(const testing::TestParamInfo<LauncherCase>& testCase) { return testCase.param.name; }

// Loads the case's file on the pad and runs its check; any host warning the
// case does not expect fails it.
inline void RunLauncherCase(const LauncherCase& c, const std::string& lines = "CONFIGURATION 0\n") {
    HostFolder host;
    host.Meshes(c.meshes);
    LauncherWorld world;
    for (const std::string& part : c.expectedWarnings) world.ExpectWarning(part);
    ASSERT_TRUE(LoadLauncher(world, host, c.ini, lines));
    c.check(world.Launcher(), world.Vessel());
}

}  // namespace launcher_test

namespace launcher_test {

template <class Handle>
std::uint64_t Id(Handle handle) {
    return sim::HandleNumber(handle);
}

inline const sim::Thruster* FindThruster(const sim::Vessel& vessel, THRUSTER_HANDLE handle) {
    for (const auto& t : vessel.thrusters) {
        if (t.id == Id(handle)) return &t;
    }
    return nullptr;
}

inline const sim::Propellant* FindPropellant(const sim::Vessel& vessel, PROPELLANT_HANDLE handle) {
    for (const auto& p : vessel.propellants) {
        if (p.id == Id(handle)) return &p;
    }
    return nullptr;
}

inline double TotalMass(const sim::Vessel& vessel) {
    double mass = vessel.emptyMass;
    for (const auto& p : vessel.propellants) mass += p.mass;
    return mass;
}

}  // namespace launcher_test

}  // namespace multistage
