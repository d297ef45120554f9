#pragma once
// A small host folder around the real TalvaneArms module, for tests that
// fly it: the tower's class and data files from the examples, a passive
// probe class to stand for the launcher, and a scenario written per test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Simulation.h"
#include "test_support/HostTest.h"

namespace talvane_test {

namespace fs = std::filesystem;

inline const char* const ArmKeys[] = {"Viz1", "Viz2", "Viz3", "Viz4", "Mach1", "Mach2", "Mach3", "Mach4"};

// The scenario's environment and focus around the given ships block.
inline std::string Scenario(const std::string& ships, const std::string& focus = "Probe", double mjd = 51544.5) {
    std::ostringstream text;
    text << "BEGIN_ENVIRONMENT\n  System Sol\n  Date MJD " << mjd << "\nEND_ENVIRONMENT\n"
         << "BEGIN_FOCUS\n  Ship " << focus << "\nEND_FOCUS\n"
         << "BEGIN_SHIPS\n"
         << ships << "END_SHIPS\n";
    return text.str();
}

// A tower landed at the given place, with extra lines of its own.
inline std::string TowerShip(const std::string& lines = "", double longitude = -80.6037, double latitude = 28.5) {
    std::ostringstream text;
    text << "Tower:TalvaneArms\n  STATUS Landed Earth\n  POS " << longitude << " " << latitude << "\n  HEADING 270\n"
         << lines << "END\n";
    return text.str();
}

inline std::string LandedProbe(double longitude = -80.6040, double latitude = 28.5) {
    std::ostringstream text;
    text << "Probe:PadProbe\n  STATUS Landed Earth\n  POS " << longitude << " " << latitude << "\n  HEADING 90\nEND\n";
    return text.str();
}

// A probe in a 400 km circular equatorial orbit.
inline std::string OrbitingProbe(const std::string& name = "Probe") {
    return name +
           ":PadProbe\n  STATUS Orbiting Earth\n  RPOS 6778137 0 0\n  RVEL 0 0 7668.6\n"
           "  AROT 0 0 0\nEND\n";
}

class TowerWorld : public test_support::HostTest {
protected:
    void SetUp() override {
        host.KeepIfTheTestFails();
        host.CopyFromExamples("Config/Vessels/TalvaneArms.cfg");
        host.WriteClass("PadProbe", "Mass = 1000\nSize = 2\n");
        for (const char* folder : {"Meshes", "Textures", "Sound"}) host.CopyFromExamples(folder);
        fs::create_directories(host.path() / "Scenarios");  // the tests write their scenarios there
    }

    // Loads the scenario and fails the test on any error or host warning.
    void Load(const std::string& scenarioText) {
        ASSERT_TRUE(LoadScenarioText(scenarioText));
        ExpectNoWarnings();
    }

    void ExpectNoWarnings() { simulation.CheckWarningsNow(); }

    sim::Vessel& Vessel(const std::string& name) {
        sim::Vessel* v = sim::FindVesselByName(sim_.world(), name);
        if (v == nullptr) throw std::runtime_error("no vessel " + name);
        return *v;
    }
    sim::Vessel& Tower() { return Vessel("Tower"); }

    // Gives the probe a main engine without thrust, so a test can set the
    // level the tower watches while nothing moves.
    void GiveProbeAMainEngine() {
        sim::Vessel& probe = Vessel("Probe");
        sim::Thruster engine;
        engine.id = sim_.world().nextId++;
        engine.maxThrust0 = 0;
        probe.thrusters.push_back(engine);
        probe.groups[THGROUP_MAIN].id = sim_.world().nextId++;
        probe.groups[THGROUP_MAIN].thrusters.push_back(engine.id);
    }
    void SetProbeMainEngine(double level) {
        for (sim::Thruster& t : Vessel("Probe").thrusters) t.level = level;
    }

    void PressKey(int scanCode, std::vector<int> modifiers = {}) {
        sim::ScheduledKey key;
        key.time = sim_.world().simTime;
        key.scanCode = scanCode;
        key.modifiers = std::move(modifiers);
        key.label = "test key";
        sim_.ScheduleKey(key);
    }

    void Frames(int count, double dt) {
        for (int i = 0; i < count; ++i) sim_.RunFrame(dt);
    }

    // The tower's lines of the saved scenario, in order, key to value.
    std::vector<std::pair<std::string, std::string>> TowerLines(const std::string& tower = "Tower") {
        std::istringstream text(sim_.ScenarioText());
        std::vector<std::pair<std::string, std::string>> lines;
        std::string line;
        bool inTower = false;
        while (std::getline(text, line)) {
            const auto first = line.find_first_not_of(' ');
            if (first == std::string::npos) continue;
            line = line.substr(first);
            if (line.rfind(tower + ":", 0) == 0) {
                inTower = true;
            } else if (inTower && line == "END") {
                break;
            } else if (inTower) {
                const auto blank = line.find(' ');
                lines.emplace_back(line.substr(0, blank), blank == std::string::npos ? "" : line.substr(blank + 1));
            }
        }
        return lines;
    }
    std::string TowerLine(const std::string& key) {
        for (const auto& [k, v] : TowerLines()) {
            if (k == key) return v;
        }
        return "<missing>";
    }
    int Status(int arm) { return std::stoi(TowerLine(std::string(ArmKeys[arm]) + "_STATUS")); }

    double AnimationState(int arm) { return Tower().animations.at(arm).state; }

    double ThrusterLevel(int index) { return Tower().thrusters.at(index).level; }

    sim::Simulation& sim_ = simulation;
    const fs::path host_ = host.path();
};

}  // namespace talvane_test
