#pragma once
// A host folder of its own and a world that flies it through the real
// spacecraft module library. Any host warning a test did not expect fails it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Angles.h"
#include "Earth.h"
#include "ModuleLoader.h"
#include "Physics.h"
#include "Simulation.h"
#include "physics/Horizon.h"
#include "test_support/CheckedSimulation.h"
#include "test_support/HostFolder.h"

namespace spacecraft::module_world {

constexpr double kDegree = config_text::DegreesToRadians;

// An MSHX1 mesh of n small triangles, one per group.
inline std::string MeshOfGroups(int n) {
    std::string mesh = "MSHX1\nGROUPS " + std::to_string(n) + "\n";
    for (int g = 0; g < n; ++g) mesh += "GEOM 3 1\n0 0 0\n1 0 0\n0 1 0\n0 1 2\n";
    return mesh;
}

// A vessel block flying freely, far above the atmosphere; its place is set
// after loading where a test needs one.
inline std::string OrbitingBlock(const std::string& name, const std::string& lines = "",
                                 const std::string& className = "Spacecraft") {
    return name + ":" + className + "\n  STATUS Orbiting Earth\n  RPOS 6771000 0 0\n  RVEL 0 0 7672\n  AROT 0 0 0\n" +
           lines + "END\n";
}

class ModuleWorld {
public:
    ModuleWorld() {
        folder.WriteClass("Spacecraft", "Module = spacecraft\n");
        folder.Write("Meshes/T/Ship.msh", MeshOfGroups(8));
        folder.Write("Meshes/T/Payload.msh", MeshOfGroups(1));
        folder.Write("Meshes/T/Chute.msh", MeshOfGroups(1));
    }
    ModuleWorld(const ModuleWorld&) = delete;
    ModuleWorld& operator=(const ModuleWorld&) = delete;

    // Config/Spacecraft/<vessel name>.ini
    void Config(const std::string& vesselName, const std::string& ini) {
        folder.Write("Config/Spacecraft/" + vesselName + ".ini", ini);
    }

    // Loads a scenario of these vessel blocks; the first one has the focus.
    bool Load(const std::string& blocks) {
        const std::string path = folder.Write("Scenarios/Test.scn", "BEGIN_SHIPS\n" + blocks + "END_SHIPS\n");
        return simulation.Load(path, folder.root());
    }

    sim::Vessel& Vessel(const std::string& name) {
        sim::Vessel* v = sim::FindVesselByName(simulation.world(), name);
        if (v == nullptr) {
            ADD_FAILURE() << "no vessel " << name;
            static sim::Vessel none;
            return none;
        }
        return *v;
    }
    bool Has(const std::string& name) {
        for (const auto& v : simulation.world().vessels) {
            if (v->name == name) return true;
        }
        return false;
    }

    // Puts a vessel at a place, altitude (m), horizon velocity relative to
    // the air (east, up, north; m/s) and attitude, as the flight model has it.
    void Fly(sim::Vessel& v, double altitude, VECTOR3 horizonVelocity = {}, double pitchRad = 0,
             double headingRad = 90 * kDegree) {
        namespace p = sim::physics;
        sim::World& w = simulation.world();
        sim::FlightState& s = v.state;
        s.status = sim::FlightStatus::Flying;
        s.position = p::SurfacePoint(0.3, 0.2, p::kEarthRadius + altitude, p::EarthAngle(w, w.simTime));
        const p::HorizonFrame h = p::HorizonAt(s.position);
        s.velocity = p::CorotatingVelocity(s.position) + h.east * horizonVelocity.x + h.up * horizonVelocity.y +
                     h.north * horizonVelocity.z;
        p::Attitude attitude;
        attitude.pitch = pitchRad;
        attitude.heading = headingRad;
        s.rotation = p::OrientationOf(attitude, h);
        s.angularVelocity = VECTOR3{};
    }

    // Presses and releases a key on the focus vessel over the next frames.
    void Key(int scanCode, std::vector<int> modifiers = {}) {
        simulation.ScheduleKey({simulation.world().simTime, scanCode, std::move(modifiers), "key"});
    }
    void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) simulation.RunFrame(dt);
    }

    // The module's exports, as the host calls them.
    const sim::LoadedModule& Module(sim::Vessel& v) { return *v.module; }

    // The scenario lines the module writes for a vessel, after the host's own.
    std::vector<std::string> SavedLines(const std::string& name) {
        const std::string text = simulation.ScenarioText();
        std::vector<std::string> lines;
        const std::string head = name + ":";
        std::size_t at = text.find("\n" + head);
        if (at == std::string::npos) return lines;
        at = text.find('\n', at + 1);
        while (at != std::string::npos) {
            const std::size_t next = text.find('\n', at + 1);
            std::string line = text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
            line.erase(0, line.find_first_not_of(' '));
            if (line == "END") break;
            lines.push_back(line);
            at = next;
        }
        return lines;
    }

    void ExpectWarning(const std::string& part) { simulation.ExpectWarning(part); }

    test_support::HostFolder folder;
    test_support::CheckedSimulation simulation;
};

inline void ExpectVector(const VECTOR3& actual, const VECTOR3& expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A point moved by a group's recorded transform.
inline VECTOR3 Transformed(const sim::GroupMatrix& m, const VECTOR3& p) {
    return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
            m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
}

}  // namespace spacecraft::module_world
