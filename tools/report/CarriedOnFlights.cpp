#include "report/CarriedOnFlights.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "batch/ChildRunner.h"
#include "padsim/Orbit.h"
#include "report/FlightRecorder.h"

namespace padsim::report {

namespace fs = std::filesystem;

namespace {

// Orbits are looked for once a second of flight, not every frame.
constexpr double orbitCheckPeriod = 1.0;  // s

struct Pending {
    std::uint64_t id = 0;
    std::size_t index = 0;  // into the parts carried on
};

bool InOrbit(const sim::Vessel& vessel) {
    const sim::physics::Apsides apsides = sim::physics::ApsidesOf(vessel);
    return apsides.bound && apsides.periapsisAltitude >= orbitPeriapsisAltitude;
}

// The parts to carry on: released, flying, not in orbit.
std::vector<const sim::Vessel*> StillFalling(const sim::World& world) {
    std::vector<const sim::Vessel*> parts;
    for (const sim::Event& e : world.events) {
        if (e.kind != sim::EventKind::Created || e.creator.empty()) continue;
        for (const auto& v : world.vessels) {
            if (v->deleted || v->object == nullptr || v->name != e.vessel) continue;
            if (v->state.status != sim::FlightStatus::Flying || InOrbit(*v)) continue;
            if (std::find(parts.begin(), parts.end(), v.get()) == parts.end()) parts.push_back(v.get());
        }
    }
    return parts;
}

const char* EndWord(PartEnd end) {
    switch (end) {
        case PartEnd::CameDown: return "down";
        case PartEnd::InOrbit: return "orbit";
        case PartEnd::StillFlying: return "flying";
        case PartEnd::Gone: return "gone";
    }
    return "flying";
}

PartEnd EndOf(const std::string& word) {
    for (PartEnd end : {PartEnd::CameDown, PartEnd::InOrbit, PartEnd::Gone}) {
        if (word == EndWord(end)) return end;
    }
    return PartEnd::StillFlying;
}

// Every file the process has open for writing (the launcher keeps its
// telemetry open, the run its outputs) writes to /dev/null from here on:
// what the child flies must reach no file of the flight's. Pipes, such as
// the one the child answers through, are left alone, and so is a file the
// process is refused (EBADF: a tool's own, such as the output valgrind
// lists among the process's files), which it cannot write either.
void SilenceOpenFiles() {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null < 0) throw std::runtime_error("no /dev/null");
    std::error_code ec;
    std::vector<int> fds;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
        fds.push_back(std::atoi(entry.path().filename().c_str()));
    }
    if (ec) throw std::runtime_error("the open files cannot be listed");
    for (int fd : fds) {
        struct stat status {};
        if (fd == null || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) continue;
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) continue;
        if (::dup2(null, fd) < 0 && errno != EBADF) throw std::runtime_error("an open file cannot be silenced");
    }
    ::close(null);
}

// Whether every part is a passive body (no module). Nothing else in the
// world acts on one: a module acts on its own vessel only (and on which
// vessel has the focus), and the flight model flies each body by itself.
bool AllPassive(sim::World& world, const std::vector<std::uint64_t>& ids) {
    for (std::uint64_t id : ids) {
        const sim::Vessel* v = sim::LookUpVessel(world, id);
        if (v != nullptr && !v->moduleName.empty()) return false;
    }
    return true;
}

// In the child, when the parts are passive: every other vessel is set
// aside, marked deleted as no module asked, which every frame skips and
// nothing destroys, so that the child flies the parts alone. They come down
// where and when the whole world flown on would have them, to the bit,
// without the cost of the launcher's autopilot and the tower every frame.
void SetAsideAllBut(sim::World& world, const std::vector<std::uint64_t>& ids) {
    for (const auto& v : world.vessels) {
        if (std::find(ids.begin(), ids.end(), v->id) == ids.end()) v->deleted = true;
    }
}

// In the child: flies on and gives the parts' ends as JSON.
std::string FlyOn(sim::Simulation& simulation, double dt, const CarryOnLimits& limits,
                  const std::vector<std::uint64_t>& ids) {
    SilenceOpenFiles();
    // A file opened anew (the launcher's telemetry once its file fails)
    // lands in a scratch folder.
    char scratch[] = "/tmp/padsim-carried-on-XXXXXX";
    if (::mkdtemp(scratch) == nullptr || ::chdir(scratch) != 0) throw std::runtime_error("no scratch folder");
    sim::World& world = simulation.world();
    std::vector<PartImpact> parts;
    std::vector<Pending> pending;
    for (std::uint64_t id : ids) {
        const sim::Vessel* v = sim::LookUpVessel(world, id);
        if (v == nullptr) continue;
        pending.push_back({id, parts.size()});
        parts.push_back({v->name, PartEnd::StillFlying, "", std::numeric_limits<double>::quiet_NaN(), 0, 0});
    }
    if (AllPassive(world, ids)) SetAsideAllBut(world, ids);
    const auto started = std::chrono::steady_clock::now();
    const double end = world.simTime + limits.flightSeconds;
    double nextOrbitCheck = world.simTime + orbitCheckPeriod;
    bool wallCapped = false;
    std::size_t eventsSeen = world.events.size();
    while (!pending.empty() && simulation.RunFrameToward(end, dt)) {
        for (std::size_t i = eventsSeen; i < world.events.size(); ++i) {
            const sim::Event& e = world.events[i];
            if (e.kind != sim::EventKind::Crashed && e.kind != sim::EventKind::Touchdown) continue;
            for (auto p = pending.begin(); p != pending.end(); ++p) {
                const sim::Vessel* v = sim::LookUpVessel(world, p->id);
                if (v == nullptr || v->name != e.vessel || v->object == nullptr) continue;
                PartImpact& part = parts[p->index];
                double radius = 0;
                v->object->GetEquPos(part.longitude, part.latitude, radius);
                part.end = PartEnd::CameDown;
                part.how = e.kind == sim::EventKind::Crashed ? "crashed" : "landed";
                part.time = e.time;
                pending.erase(p);
                break;
            }
        }
        eventsSeen = world.events.size();
        const bool checkOrbits = world.simTime >= nextOrbitCheck;
        if (checkOrbits) nextOrbitCheck += orbitCheckPeriod;
        for (auto p = pending.begin(); p != pending.end();) {
            const sim::Vessel* v = sim::LookUpVessel(world, p->id);
            PartImpact& part = parts[p->index];
            if (v == nullptr || v->deleted) {
                part.end = PartEnd::Gone;
                part.time = world.simTime;
                p = pending.erase(p);
            } else if (checkOrbits && v->state.status == sim::FlightStatus::Flying && InOrbit(*v)) {
                part.end = PartEnd::InOrbit;
                part.time = world.simTime;
                p = pending.erase(p);
            } else {
                ++p;
            }
        }
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
        if (spent.count() > limits.wallSeconds) {
            wallCapped = true;
            break;
        }
    }
    std::error_code ec;
    fs::remove_all(scratch, ec);
    nlohmann::json out = {{"reached", world.simTime}, {"wallCapped", wallCapped}, {"parts", nlohmann::json::array()}};
    for (const PartImpact& p : parts) {
        out["parts"].push_back({{"vessel", p.vessel},
                                {"end", EndWord(p.end)},
                                {"how", p.how},
                                {"time", std::isfinite(p.time) ? nlohmann::json(p.time) : nlohmann::json()},
                                {"longitude", p.longitude},
                                {"latitude", p.latitude}});
    }
    return out.dump();
}

}  // namespace

CarriedOn CarryOnParts(sim::Simulation& simulation, double dt, const CarryOnLimits& limits) {
    CarriedOn result;
    const sim::World& world = simulation.world();
    result.stop = world.simTime;
    result.reached = world.simTime;
    const std::vector<const sim::Vessel*> falling = StillFalling(world);
    std::vector<std::uint64_t> ids;
    for (const sim::Vessel* v : falling) {
        if (ids.size() < limits.parts) ids.push_back(v->id);
    }
    result.notCarried = falling.size() - ids.size();
    if (ids.empty() || !(dt > 0)) return result;
    // The child carries on this very world: it inherits the modules' state
    // on purpose, and the parent's world is never flown again.
    batch::RunnerOptions options;
    options.timeoutSeconds = limits.wallSeconds * 3 + 10;
    batch::RunInChildren(
        1, options, [&](std::size_t) { return FlyOn(simulation, dt, limits, ids); },
        [&](batch::ChildOutcome&& outcome) {
            if (outcome.ending != batch::ChildEnding::Finished) {
                result.failure = outcome.reason;
                return;
            }
            const nlohmann::json out = nlohmann::json::parse(outcome.output, nullptr, false);
            if (!out.is_object()) {
                result.failure = "the carried-on flight gave no result";
                return;
            }
            result.reached = out.value("reached", result.stop);
            result.wallCapped = out.value("wallCapped", false);
            for (const auto& p : out.value("parts", nlohmann::json::array())) {
                PartImpact part;
                part.vessel = p.value("vessel", std::string());
                part.end = EndOf(p.value("end", std::string()));
                part.how = p.value("how", std::string());
                part.time = p["time"].is_number() ? p["time"].get<double>() : std::numeric_limits<double>::quiet_NaN();
                part.longitude = p.value("longitude", 0.0);
                part.latitude = p.value("latitude", 0.0);
                result.parts.push_back(std::move(part));
            }
        });
    return result;
}

}  // namespace padsim::report
