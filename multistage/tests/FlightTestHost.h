#pragma once
// Test support for the launcher's flight: a throw-away host folder with a
// small launcher of the test's own making, flown by the real module through
// sim::Simulation. Header only: it is part of the tests, not of the module.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Simulation.h"
#include "World.h"
#include "test_support/CheckedSimulation.h"
#include "test_support/HostFolder.h"
#include "test_support/WorkingDirectory.h"
#include "vessel/MultistageVessel.h"

namespace multistage {

namespace flight_test {

// A host folder of its own, removed with the object. It holds the launcher
// class, a passive class "Part" for everything that separates, and small
// meshes named as the test configurations name their parts.
class TestHost : public test_support::HostFolder {
public:
    TestHost() {
        WriteClass("Multistage", "Module = multistage\n");
        WriteClass("Part", "Mass = 100\nSize = 2\n");
        for (const char* mesh : {"S1", "S2", "S3", "I12", "I23", "B_1", "B_2", "C_1", "C_2", "F_1", "F_2", "P", "Q"}) {
            Write(std::string("Meshes/") + mesh + ".msh", "MSHX1\nGROUPS 1\nGEOM 3 1\n0 0 0\n1 0 0\n0 1 0\n0 1 2\n");
        }
    }

    // The example host folder's configurations, meshes, scenarios and
    // textures, so a test can fly the demo launcher with a guidance file of
    // its own.
    void CopyExamples() const {
        for (const char* folder : {"Config", "Meshes", "Scenarios", "Textures"}) CopyFromExamples(folder);
    }
    std::string Path(const std::string& relative) const { return *this / relative; }

    // A scenario with one launcher named Launcher on the pad (or, with
    // extraLines, wherever they put it), reading Config/Multistage/Test.ini
    // and Config/Multistage/Guidance.txt.
    std::string LauncherScenario(const std::string& extraLines = "") const {
        return WriteScenario("Test.scn",
                             "BEGIN_ENVIRONMENT\n  DATE MJD 60310.5\nEND_ENVIRONMENT\n"
                             "BEGIN_FOCUS\n  Ship Launcher\nEND_FOCUS\n"
                             "BEGIN_SHIPS\nLauncher:Multistage\n  STATUS Landed Earth\n  POS -52.77 5.24\n"
                             "  HEADING 90\n  CONFIG_FILE Config\\Multistage\\Test.ini\n"
                             "  GUIDANCE_FILE Config\\Multistage\\Guidance.txt\n" +
                                 extraLines + "END\nEND_SHIPS\n");
    }
};

// Runs the test in another working directory, where the launcher writes
// its telemetry file, and goes back however the test ends.
using test_support::WorkingDirectory;

// Sections of the test configurations: small parts that burn 10 kg/s each,
// so that a part's fuel mass in kg tenfold is its burn time in s.
inline std::string StageSection(int number, double fuelMass, const std::string& extra = "") {
    const std::string n = std::to_string(number);
    return "[STAGE_" + n + "]\nMESHNAME=S" + n + "\nMODULE=Part\nOFF=(0,0," + std::to_string(10 * (number - 1)) +
           ")\nHEIGHT=10\nDIAMETER=2\nThrust=200000\nFuelMass=" + std::to_string(fuelMass) +
           "\nEmptyMass=1000\nBurnTime=" + std::to_string(fuelMass / 10) + "\n" + extra;
}
inline std::string InterstageSection(int below, const std::string& extra = "") {
    const std::string k = std::to_string(below), next = std::to_string(below + 1);
    return "[SEPARATION_" + k + next + "]\nMeshName=I" + k + next + "\nMODULE=Part\nOFF=(0,0," +
           std::to_string(10 * below - 5) + ")\nHEIGHT=1\nDIAMETER=2\nEmptyMass=100\n" + extra;
}
// Group 1 is named B, group 2 C; two boosters each.
inline std::string BoosterSection(int number, double fuelMass, double burnDelay) {
    const std::string n = std::to_string(number);
    return "[BOOSTER_" + n + "]\nN=2\nMESHNAME=" + (number == 1 ? "B" : "C") +
           "\nMODULE=Part\nOFF=(2,0,0)\nHEIGHT=8\nDIAMETER=1\nTHRUST=100000\nFuelMass=" + std::to_string(fuelMass) +
           "\nEmptyMass=100\nBurnTime=" + std::to_string(fuelMass / 5) + "\nBurnDelay=" + std::to_string(burnDelay) +
           "\n";
}
inline std::string FairingAndPayload() {
    return "[FAIRING]\nN=2\nMESHNAME=F\nMODULE=Part\nOFF=(0,0,8)\nHEIGHT=4\nDIAMETER=2\nEmptyMass=50\n"
           "[PAYLOAD_1]\nMESHNAME=P\nName=P\nMODULE=Part\nOFF=(0,0,7)\nHEIGHT=2\nDIAMETER=1\nMASS=200\n";
}

// A loaded world around one launcher, failing the test on host warnings the
// test did not expect.
class LauncherFlight {
public:
    LauncherFlight(const TestHost& host, const std::string& scenario) : LauncherFlight(host.root(), scenario) {}
    LauncherFlight(const std::string& hostFolder, const std::string& scenario) {
        std::string error;
        loaded_ = simulation_.LoadScenario(scenario, hostFolder, error);
        EXPECT_TRUE(loaded_) << error;
        sim::SetActiveWorld(&simulation_.world());
    }
    ~LauncherFlight() { sim::SetActiveWorld(nullptr); }

    bool loaded() const { return loaded_; }
    sim::Simulation& simulation() { return simulation_; }
    sim::World& world() { return simulation_.world(); }

    sim::Vessel* Find(const std::string& name) { return sim::FindVesselByName(world(), name); }
    // The module's object of a launcher: its records are plain fields.
    MultistageVessel& Launcher(const std::string& name = "Launcher") {
        sim::Vessel* vessel = Find(name);
        EXPECT_NE(vessel, nullptr) << name;
        return *static_cast<MultistageVessel*>(vessel->object);
    }

    void Key(double time, int scanCode, std::vector<int> modifiers = {}) {
        sim::ScheduledKey key;
        key.time = time;
        key.scanCode = scanCode;
        key.modifiers = std::move(modifiers);
        simulation_.ScheduleKey(key);
    }
    void Throttle(double time, double level) { simulation_.ScheduleThrottle({time, level}); }
    void RunUntil(double until, double dt) {
        simulation_.RunUntil(until, dt);
        sim::SetActiveWorld(&simulation_.world());
    }
    void RunFrame(double dt) {
        simulation_.RunFrame(dt);
        sim::SetActiveWorld(&simulation_.world());
    }
    // A host warning containing this text must come; any other fails the test.
    void ExpectWarning(const std::string& part) { simulation_.ExpectWarning(part); }
    std::vector<std::string> CreatedVessels() const {
        std::vector<std::string> names;
        for (const sim::Event& e : simulation_.world().events) {
            if (e.kind == sim::EventKind::Created && !e.creator.empty()) names.push_back(e.vessel);
        }
        return names;
    }

private:
    test_support::CheckedSimulation simulation_;
    bool loaded_ = false;
};

}  // namespace flight_test

}  // namespace multistage
