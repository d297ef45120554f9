// Scenario streams: reading a vessel's block, writing its lines, and the
// host's own standard lines.

#include "ScenarioStreams.h"

#include <cmath>
#include <map>
#include <numbers>

#include "HostCall.h"
#include "NumberText.h"
#include "Physics.h"
#include "Trace.h"
#include "VesselAPI.h"
#include "platform/TrimBlanks.h"

namespace sim {

namespace {

// Resolves a handle to its stream record and checks the direction as well: a read handle passed to
// a writing call is refused and logged like an unknown one. Without a world there is nowhere to
// log, so the result is just null.
StreamRecord* FindStream(FILEHANDLE scn, bool writing, const char* call) {
    World* world = ActiveWorld();
    if (world == nullptr) return nullptr;
    auto& streams = world->scenarioStreams.streams;
    auto it = streams.find(HandleId(scn));
    if (it != streams.end() && it->second.writing == writing) return &it->second;
    const Vessel* caller = LookUpVessel(*world, CallingVesselId());
    Warn(*world,
         (caller ? caller->name + ": " : std::string()) + call + ": unknown scenario stream handle " + HandleText(scn));
    return nullptr;
}

// A line handed to a module: a line end of either kind goes with the blanks.
constexpr std::string_view streamLineBlanks = " \t\r\n";

// Each constant is rounded, so multiplying by one and then the other can miss the starting value
// by an ulp. ExactDegrees exists to make up for that.
constexpr double degreesPerRadian = 180.0 / std::numbers::pi;
constexpr double radiansPerDegree = std::numbers::pi / 180.0;
}  // namespace

// Writes the three components separated by blanks. The factor is applied before the number is
// formatted, so a conversion to degrees is covered by the chosen precision too.
std::string Vector(const VECTOR3& v, bool exact, double factor = 1) {
    auto f = [&](double x) { return exact ? ExactNumber(x * factor) : RoundedNumber(x * factor, 12); };
    return f(v.x) + " " + f(v.y) + " " + f(v.z);
}

// The level whose product with maxMass gives the mass back exactly, where
// a neighbour of the quotient does.
double ExactLevel(double mass, double maxMass) {
    // Needs maxMass above 0, which DefaultStateLines checks. A mass of 50 in a tank of 200 gives
    // 0.25, whose product is exactly 50, so the first candidate is returned.
    double level = mass / maxMass;
    // Tries the quotient, then the next double below and the next above. The range test keeps a
    // neighbour just over 1 from being written for a full tank.
    for (double candidate : {level, std::nextafter(level, 0.0), std::nextafter(level, 2.0)}) {
        if (candidate >= 0 && candidate <= 1 && candidate * maxMass == mass) return candidate;
    }
    // Reached when no candidate fits. A mass of 250 in a tank of 200 gives 1.25 and is clamped to
    // 1; a NaN quotient becomes 0, because fmax returns its other argument.
    return std::fmin(std::fmax(level, 0.0), 1.0);
}

// Degrees that the reader turns back into the same radians where a value
// near the product does (not every angle has one; then it is off by an ulp),
// so that a wreck's place survives a save, and a second save writes the
// same text.
std::string ExactDegrees(double radians) {
    const double degrees = radians * degreesPerRadian;
    double below = degrees, above = degrees;
    // Step 0 tests the product itself, and later steps move outward one double at a time on both
    // sides, up to seven each way. The nearest match wins, with the lower one taken on a tie.
    for (int step = 0; step < 8; ++step) {
        if (below * radiansPerDegree == radians) return ExactNumber(below);
        if (above * radiansPerDegree == radians) return ExactNumber(above);
        below = std::nextafter(below, -HUGE_VAL);
        above = std::nextafter(above, HUGE_VAL);
    }
    // No nearby value converts back exactly, so the plain product is written.
    return ExactNumber(degrees);
}

// Position and velocity are written exactly, while the angles are converted from radians to
// degrees and rounded.
void AppendMotionLines(const VESSELSTATUS& status, std::vector<std::string>& lines) {
    lines.push_back("  RPOS " + Vector(status.rpos, true));
    lines.push_back("  RVEL " + Vector(status.rvel, true));
    lines.push_back("  AROT " + Vector(status.arot, false, degreesPerRadian));
    // One axis that turns is enough to write all three rates; a vessel with no rotation gets no
    // VROT line.
    if (status.vrot.x != 0 || status.vrot.y != 0 || status.vrot.z != 0) {
        lines.push_back("  VROT " + Vector(status.vrot, false, degreesPerRadian));
    }

}  // namespace

// Registers the lines under a new number for as long as this object lives. Numbers come from one
// counter shared with WriteStream and are not reused, so a handle kept from an ended stream does
// not reach a later one.
ReadStream::ReadStream(World& world, std::vector<std::string> lines)
    : world_(world), id_(world.scenarioStreams.nextStreamNumber++) {
    StreamRecord record;
    for (auto& line : lines) record.lines.emplace_back(Trim(line, streamLineBlanks));
    world_.scenarioStreams.streams.emplace(id_, std::move(record));
}
// Ends the stream: the handle becomes unknown, and any line pointer that oapiReadScenario_nextline
// gave out from it is no longer valid.
ReadStream::~ReadStream() { world_.scenarioStreams.streams.erase(id_); }
FILEHANDLE ReadStream::handle() const { return ToHandle<FILEHANDLE>(id_); }

WriteStream::WriteStream(World& world) : world_(world), id_(world.scenarioStreams.nextStreamNumber++) {
    StreamRecord record;
    record.writing = true;
    world_.scenarioStreams.streams.emplace(id_, std::move(record));
}
WriteStream::~WriteStream() { world_.scenarioStreams.streams.erase(id_); }
FILEHANDLE WriteStream::handle() const { return ToHandle<FILEHANDLE>(id_); }
// The reference points into the stream's record, so copy the lines if they are needed after this
// object is gone.
const std::vector<std::string>& WriteStream::lines() const { return world_.scenarioStreams.streams.at(id_).lines; }

// Opens the window in which ParseStandard accepts lines for this vessel, starting from a fresh
// state and dropping one left pending. EndStandardState closes the window.
void BeginStandardState(World& world, std::uint64_t vesselId) {
    world.scenarioStreams.pendingStates[vesselId] = StandardState{};
}

// Hands over what the lines built up and closes the window. Without a matching BeginStandardState,
// or on a second call, the result is a default state.
StandardState EndStandardState(World& world, std::uint64_t vesselId) {
    auto& pending = world.scenarioStreams.pendingStates;
    auto it = pending.find(vesselId);
    if (it == pending.end()) return {};
    // Moved out before the erase, which destroys the map entry.
    StandardState state = std::move(it->second);
    pending.erase(it);
    return state;
}

std::vector<std::string> DefaultStateLines(const World& world, const Vessel& v) {
    VESSELSTATUS status{};
    StateToStatus(world, v, status);
    std::vector<std::string> lines;
    // Tested first, so a wreck gets its own STATUS line whatever status number StateToStatus gave
    // it. Its place comes from the flight state and is written through ExactDegrees, while a
    // landed vessel's place is rounded.
    if (v.state.status == FlightStatus::Crashed) {
        lines.push_back("  STATUS Crashed Earth");
        lines.push_back("  POS " + ExactDegrees(v.state.landedLongitude) + " " + ExactDegrees(v.state.landedLatitude));
        AppendMotionLines(status, lines);
    } else if (status.status == 1) {
        lines.push_back("  STATUS Landed Earth");
        // vdata[0] holds longitude, latitude and heading in radians, the same layout that
        // ParseStandard fills.
        lines.push_back("  POS " + RoundedNumber(status.vdata[0].x * degreesPerRadian, 12) + " " +
                        RoundedNumber(status.vdata[0].y * degreesPerRadian, 12));
        lines.push_back("  HEADING " + RoundedNumber(status.vdata[0].z * degreesPerRadian, 12));
    } else {
        lines.push_back("  STATUS Orbiting Earth");
        AppendMotionLines(status, lines);
    }
    std::string levels;
    // Writes index:level pairs by position in the list. Tanks without capacity are skipped but
    // still counted: capacities 100, 0 and 200 give entries 0 and 2. An empty tank with capacity
    // is written with level 0.
    for (std::size_t i = 0; i < v.propellants.size(); ++i) {
        const auto& p = v.propellants[i];
        if (p.maxMass > 0) levels += " " + std::to_string(i) + ":" + ExactNumber(ExactLevel(p.mass, p.maxMass));
    }
    if (!levels.empty()) lines.push_back("  PRPLEVEL" + levels);
    levels.clear();
    // Thrusters at level 0 are left out. The number is a position and not the thruster's id, so it
    // means the same thruster after loading only if the module creates them in the same order.
    for (std::size_t i = 0; i < v.thrusters.size(); ++i) {
        if (v.thrusters[i].level > 0) levels += " " + std::to_string(i) + ":" + ExactNumber(v.thrusters[i].level);
    }
    if (!levels.empty()) lines.push_back("  THLEVEL" + levels);
    std::string modes;
    // Starts at 1, so slot 0 is not written even when it is set.
    for (std::size_t m = 1; m < v.navmodes.size(); ++m) {
        if (v.navmodes[m]) modes += " " + std::to_string(m);
    }
    if (!modes.empty()) lines.push_back("  NAVMODE" + modes);
    return lines;
}

}  // namespace sim

namespace {

// Adds the two-blank indent of a block line. If the stream is not found, FindStream logs it and
// the line is dropped.
void AppendLine(FILEHANDLE scn, const char* call, std::string line) {
    if (sim::StreamRecord* s = sim::FindStream(scn, true, call)) s->lines.push_back("  " + std::move(line));
}

std::string Item(const char* item) { return item ? item : ""; }

// A standard line goes into the vessel's pending state (only while its block
// is being loaded) and, for the callers that pass one, into the status.
void ParseStandard(OBJHANDLE hVessel, const char* call, const char* line, VESSELSTATUS* status) {
    sim::Vessel* v = sim::VesselOfCall(hVessel, call);
    if (v == nullptr || line == nullptr) return;
    auto& pending = sim::ActiveWorld()->scenarioStreams.pendingStates;
    auto it = pending.find(v->id);
    // No pending entry means that BeginStandardState has not run for this vessel or that
    // EndStandardState already has, so the line is refused.
    if (it == pending.end()) {
        sim::WarnCall(*v, call, "called outside the vessel's scenario load");
        return;
    }
    std::string expected;
    // Updates the pending state in place, so it gathers values line by line. A malformed line is
    // logged, and the caller's status is then left untouched.
    if (sim::ReadStandardLine(line, it->second, expected) == sim::LineVerdict::Malformed) {
        sim::WarnCall(*v, call, "line '" + std::string(line) + "' ignored: expected " + expected);
        return;
    }
    // Copies everything gathered so far and not just this line's value, so the status after the
    // last line holds the complete result.
    if (status != nullptr) {
        const sim::StandardState& s = it->second;
        // A wreck is no landed vessel to a module: it gets the free-flight status.
        status->status = s.landed ? 1 : 0;
        status->rpos = s.rpos;
        status->rvel = s.rvel;
        // The pending state keeps angles in degrees, as the text does, while VESSELSTATUS takes
        // radians: a heading of 90 becomes about 1.5708. Position and velocity need no conversion.
        status->arot = s.arot * sim::radiansPerDegree;
        status->vrot = s.vrot * sim::radiansPerDegree;
        status->vdata[0] = VECTOR3{s.longitude, s.latitude, s.heading} * sim::radiansPerDegree;
    }
}

}  // namespace

bool oapiReadScenario_nextline(FILEHANDLE scn, char*& line) {
    bool more = false;
    if (sim::StreamRecord* s = sim::FindStream(scn, false, "oapiReadScenario_nextline")) {
        if (s->next < s->lines.size()) {
            // The module gets a pointer to a copy held by the stream. It may write into that copy
            // without harming the stored lines, but the next call on the same stream overwrites
            // it.
            s->current = s->lines[s->next++];
            line = s->current.data();
            more = true;
        }
    }
    // At the end of the stream the caller's line pointer is left as it was, so null is traced in
    // its place.
    return sim::Traced("oapiReadScenario_nextline", nullptr, more, more ? line : nullptr);
}

void oapiWriteScenario_string(FILEHANDLE scn, const char* item, const char* string) {
    const std::string value = string ? string : "";
    // An empty or null value writes the item alone, without a trailing blank.
    AppendLine(scn, "oapiWriteScenario_string", value.empty() ? Item(item) : Item(item) + " " + value);
    sim::TracedVoid("oapiWriteScenario_string", nullptr, item, string);
}

void oapiWriteScenario_int(FILEHANDLE scn, const char* item, int value) {
    AppendLine(scn, "oapiWriteScenario_int", Item(item) + " " + std::to_string(value));
    sim::TracedVoid("oapiWriteScenario_int", nullptr, item, value);
}

void oapiWriteScenario_float(FILEHANDLE scn, const char* item, double value) {
    // Written with ExactNumber, as in oapiWriteScenario_vec, while the rounded form is kept for
    // the host's own angle lines.
    AppendLine(scn, "oapiWriteScenario_float", Item(item) + " " + sim::ExactNumber(value));
    sim::TracedVoid("oapiWriteScenario_float", nullptr, item, value);
}

void oapiWriteScenario_vec(FILEHANDLE scn, const char* item, const VECTOR3& value) {
    AppendLine(scn, "oapiWriteScenario_vec",
               Item(item) + " " + sim::ExactNumber(value.x) + " " + sim::ExactNumber(value.y) + " " +
                   sim::ExactNumber(value.z));
    sim::TracedVoid("oapiWriteScenario_vec", nullptr, item, value);
}

void oapiWriteLine(FILEHANDLE scn, const char* line) {
    AppendLine(scn, "oapiWriteLine", Item(line));
    sim::TracedVoid("oapiWriteLine", nullptr, line);
}

void VESSEL::ParseScenarioLine(char* line, VESSELSTATUS* status) const {
    ParseStandard(hVessel, "ParseScenarioLine", line, status);
    sim::TracedVoid("ParseScenarioLine", hVessel, line);
}

// Updates the pending state just as ParseScenarioLine does, but passes no VESSELSTATUS on, and the
// second argument is ignored.
void VESSEL::ParseScenarioLineEx(char* line, void*) const {
    ParseStandard(hVessel, "ParseScenarioLineEx", line, nullptr);
    sim::TracedVoid("ParseScenarioLineEx", hVessel, line);
}

void VESSEL::SaveDefaultState(FILEHANDLE scn) const {
    sim::World* world = sim::ActiveWorld();
    sim::Vessel* v = sim::VesselOfCall(hVessel, "SaveDefaultState");
    if (world != nullptr && v != nullptr) {
        if (sim::StreamRecord* s = sim::FindStream(scn, true, "SaveDefaultState")) {
            // Pushed directly and not through AppendLine, because these lines already carry their
            // indent and would get a second one.
            for (auto& line : sim::DefaultStateLines(*world, *v)) s->lines.push_back(std::move(line));
        }
    }
    sim::TracedVoid("SaveDefaultState", hVessel);
}
