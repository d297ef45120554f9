// The soak: the demo launcher of examples/ flown again and again through the
// real modules, each flight with its own frame lengths (jittered from frame
// to frame, as a real host's are), its own P time and, in some flights,
// extra J, F, P and Shift+J presses. Every flight must keep every vessel
// finite, never make the launcher heavier, leave no two vessels of one name,
// give no host warning and save a scenario that reads back. A few inputs are
// flown twice: the same inputs give the same final state, to the bit.
//
// PADSIM_SOAK_RUNS sets the number of flights (default 200, which keeps the
// test within a few minutes under AddressSanitizer).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "OrbiterKeys.h"
#include "Propulsion.h"
#include "ScenarioFile.h"
#include "Simulation.h"
#include "Snapshot.h"
#include "test_support/CheckedSimulation.h"
#include "test_support/ScratchFolder.h"
#include "test_support/WorkingDirectory.h"

namespace {

namespace fs = std::filesystem;

// splitmix64: the same numbers from the same seed on every platform, unlike
// the standard distributions.
class Numbers {
public:
    explicit Numbers(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Uniform(double low, double high) { return low + (high - low) * (Next() >> 11) * 0x1.0p-53; }
    bool Chance(double p) { return Uniform(0, 1) < p; }

private:
    std::uint64_t state_;
};

struct Press {
    double time = 0;  // s
    int scanCode = 0;
    bool shift = false;
};

struct SoakInput {
    int index = 0;
    double meanDt = 0.1;         // s
    double jitter = 0;           // each frame is meanDt × (1 ± jitter)
    double until = 60;           // s
    std::vector<Press> presses;  // P first
    std::uint64_t frameSeed = 0;

    std::string Describe() const {
        std::ostringstream text;
        text << "flight " << index << ": frames " << meanDt << " s ± " << jitter * 100 << " %, until " << until
             << " s, keys";
        for (const Press& p : presses) text << " " << (p.shift ? "shift+" : "") << p.scanCode << "@" << p.time;
        return text.str();
    }
};

// Frame lengths from a hundredth of a second to a second, as a host at
// high time acceleration runs them; flights long
// enough to reach the staging in most cases and orbit in some, kept to a few
// thousand frames each.
SoakInput InputOf(int index) {
    Numbers n(0x5EED0000ull + static_cast<std::uint64_t>(index));
    SoakInput in;
    in.index = index;
    constexpr double frameLengths[] = {0.01, 0.02, 0.0333, 0.05, 0.1, 0.2, 0.5, 1.0};
    in.meanDt = frameLengths[n.Next() % std::size(frameLengths)];
    in.jitter = n.Chance(0.5) ? n.Uniform(0, 0.5) : 0;
    const double pressTime = n.Uniform(0, 5);
    // Second-long frames leave the stack spinning, which the flight model
    // pays for in substeps: such flights end after the first staging.
    in.until = std::min(pressTime + n.Uniform(5, 800), in.meanDt < 1 ? 3000 * in.meanDt : 260.0);
    in.presses.push_back({pressTime, OAPI_KEY_P, false});
    if (n.Chance(0.3)) in.presses.push_back({n.Uniform(0, in.until), OAPI_KEY_J, n.Chance(0.3)});
    if (n.Chance(0.2)) in.presses.push_back({n.Uniform(0, in.until), OAPI_KEY_F, false});
    if (n.Chance(0.1)) in.presses.push_back({n.Uniform(pressTime, in.until), OAPI_KEY_P, false});
    in.frameSeed = n.Next();
    return in;
}

int RunCount() {
    const char* text = std::getenv("PADSIM_SOAK_RUNS");
    if (text == nullptr || *text == '\0') return 200;
    return std::max(1, std::atoi(text));
}

bool Finite(const VECTOR3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The flight's final snapshot and saved scenario, or the first thing that
// went wrong in failure.
struct Outcome {
    std::string snapshot;
    std::string saved;
    std::string failure;
};

Outcome Fly(const SoakInput& in) {
    Outcome out;
    test_support::CheckedSimulation simulation;
    std::string error;
    if (!simulation.LoadScenario(std::string(PADSIM_EXAMPLES_DIR) + "/Scenarios/DemoPad.scn", PADSIM_EXAMPLES_DIR,
                                 error)) {
        out.failure = error;
        return out;
    }
    for (const Press& p : in.presses) {
        sim::ScheduledKey key;
        key.time = p.time;
        key.scanCode = p.scanCode;
        if (p.shift) key.modifiers.push_back(OAPI_KEY_LSHIFT);
        key.label = std::to_string(p.scanCode);
        simulation.ScheduleKey(key);
    }
    sim::World& world = simulation.world();
    Numbers frames(in.frameSeed);
    double launcherMass = INFINITY;
    while (world.simTime < in.until && out.failure.empty()) {
        const double dt = in.meanDt * (1 + in.jitter * frames.Uniform(-1, 1));
        simulation.RunFrame(std::min(dt, in.until - world.simTime + 1e-12));

        std::set<std::string> names;
        for (const auto& v : world.vessels) {
            if (v->deleted) continue;
            const sim::FlightState& s = v->state;
            if (!Finite(s.position) || !Finite(s.velocity) || !Finite(s.angularVelocity)) {
                out.failure = v->name + " is not finite at " + std::to_string(world.simTime) + " s";
            }
            if (!names.insert(v->name).second) out.failure = "two vessels named " + v->name;
            if (v->name == "DemoLauncher") {
                const double mass = sim::physics::TotalMass(*v);
                if (mass > launcherMass)
                    out.failure = "the launcher got heavier at " + std::to_string(world.simTime) + " s";
                launcherMass = mass;
            }
        }
    }
    if (out.failure.empty() && !world.warnings.empty()) out.failure = "host warning: " + world.warnings.front();
    out.snapshot = sim::Snapshot(world).dump();
    out.saved = simulation.ScenarioText();
    sim::Scenario parsed;
    if (out.failure.empty() && !sim::ParseScenarioText(out.saved, "saved", parsed, error)) {
        out.failure = "the save does not read back: " + error;
    }
    return out;
}

// The launcher appends its telemetry in the working directory; the soak's
// hundreds of flights write it in a folder of their own.
struct SoakFolder {
    test_support::ScratchFolder folder;
    test_support::WorkingDirectory here{folder.path()};
};

TEST(Soak, DemoFlightsStaySoundWhateverTheFramesAndKeys) {
    SoakFolder folder;
    const int runs = RunCount();
    int failures = 0;
    for (int i = 0; i < runs && failures < 5; ++i) {
        const SoakInput in = InputOf(i);
        const Outcome out = Fly(in);
        if (!out.failure.empty()) {
            ++failures;
            ADD_FAILURE() << in.Describe() << ": " << out.failure;
        }
    }
}

TEST(Soak, SameInputsGiveTheSameFinalStateToTheBit) {
    SoakFolder folder;
    // The first three flights, and the first one with extra keys.
    std::vector<int> indices{0, 1, 2};
    int withKeys = 3;
    while (InputOf(withKeys).presses.size() < 2) ++withKeys;
    indices.push_back(withKeys);
    for (int index : indices) {
        const SoakInput in = InputOf(index);
        const Outcome first = Fly(in);
        const Outcome second = Fly(in);
        EXPECT_EQ(first.failure, "") << in.Describe();
        EXPECT_TRUE(first.snapshot == second.snapshot) << in.Describe() << ": the snapshots differ";
        EXPECT_EQ(first.saved, second.saved) << in.Describe();
    }
}

}  // namespace
