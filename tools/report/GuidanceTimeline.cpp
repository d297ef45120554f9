#include "report/GuidanceTimeline.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "flight/Autopilot.h"
#include "padsim/Earth.h"

namespace padsim::report {

namespace {

constexpr double radiansPerDegree = 0.017453292519943295769;
constexpr double none = std::numeric_limits<double>::quiet_NaN();
constexpr std::size_t npos = static_cast<std::size_t>(-1);

}  // namespace

double CutOffApoapsisAltitude(double target) {
    return (multistage::CutoffAltitude(target) + multistage::CutoffEarthRadius) * 1000.0 - sim::physics::kEarthRadius;
}

double GuidanceTimeline::TargetApoapsisAltitude() const {
    double altitude = none;
    for (const multistage::GuidanceEntry& e : entries_) {
        if (e.kind == multistage::GuidanceTarget) altitude = CutOffApoapsisAltitude(e.args.values[0]);
    }
    return altitude;
}

GuidanceTimeline::GuidanceTimeline(const std::string& text) {
    for (const multistage::PlacedGuidanceEntry& e : multistage::ReadPlacedGuidance(text)) {
        entries_.push_back(e.entry);
        // The line as written, its time included.
        const std::size_t newline =
            e.places.time.begin == 0 ? std::string::npos : text.rfind('\n', e.places.time.begin - 1);
        const std::size_t from = newline == std::string::npos ? 0 : newline + 1;
        const std::size_t end = text.find_first_of("\r\n", from);
        labels_.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
    }
    std::size_t latest = npos, target = npos, steering = npos, pitchSet = npos;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const multistage::GuidanceEntry& e = entries_[i];
        if (latest == npos || e.time > entries_[latest].time) latest = i;
        if (e.kind == multistage::GuidanceTarget) target = i;
        if (e.kind == multistage::GuidancePitch || e.kind == multistage::GuidanceRoll) pitchSet = i;
        if (e.kind == multistage::GuidancePitch || e.kind == multistage::GuidanceRoll ||
            e.kind == multistage::GuidanceAoa) {
            steering = i;
        }
        latest_.push_back(latest);
        lastTarget_.push_back(target);
        lastSteering_.push_back(steering);
        lastPitchSet_.push_back(pitchSet);
    }
}

void GuidanceTimeline::PilotPressedP(double simTime) {
    if (engagedAt_ < 0) {
        engagedAt_ = simTime;
        cursor_ = 0;  // every run time moved
    } else if (simTime < offAt_) {
        offAt_ = simTime;
    }
}

void GuidanceTimeline::CutOff(double simTime) {
    if (simTime < cutOffAt_) cutOffAt_ = simTime;
}

double GuidanceTimeline::RunTime(std::size_t entry) const {
    // Guidance time starts at the first entry's time when P engages; an
    // entry written before a later one runs with it.
    return std::max(engagedAt_, engagedAt_ + entries_[latest_[entry]].time - entries_[0].time);
}

std::size_t GuidanceTimeline::RunBy(double simTime) const {
    // Run times never fall from one entry to the next, and a flight asks in
    // time order: the count moves on from where the last question left it,
    // by the entries run since (none in most frames). A question back in
    // time walks back.
    std::size_t run = cursor_;
    while (run < entries_.size() && RunTime(run) <= simTime) ++run;
    while (run > 0 && RunTime(run - 1) > simTime) --run;
    cursor_ = run;
    return run;
}

bool GuidanceTimeline::CutOffArmed(double simTime, double& target) const {
    if (engagedAt_ < 0 || simTime >= offAt_ || cutOffAt_ <= simTime) return false;
    const std::size_t run = RunBy(simTime);
    if (run == 0 || lastTarget_[run - 1] == npos) return false;
    target = entries_[lastTarget_[run - 1]].args.values[0];
    return true;
}

double GuidanceTimeline::CommandedPitch(double simTime) const {
    if (engagedAt_ < 0 || simTime >= offAt_) return none;
    const std::size_t run = RunBy(simTime);
    if (run == 0 || lastSteering_[run - 1] == npos) return none;
    const std::size_t steering = lastSteering_[run - 1];
    const multistage::GuidanceEntry& e = entries_[steering];
    double pitch = none;
    if (e.kind == multistage::GuidancePitch) {
        multistage::AutopilotRecord record;
        record.pitchFrom = e.args.values[0];
        record.pitchTo = e.args.values[1];
        record.pitchDuration = e.args.values[2];
        pitch = multistage::ProgrammedPitch(record, simTime - RunTime(steering));
    } else if (e.kind == multistage::GuidanceRoll) {
        pitch = e.args.values[3] * radiansPerDegree;  // the pitch the roll programme steers to
    }
    // An aoa entry holds an angle of attack, not a pitch. The cut-off ends
    // the programmes that ran before it.
    const double setAt = lastPitchSet_[run - 1] == npos ? -1e300 : RunTime(lastPitchSet_[run - 1]);
    return cutOffAt_ <= simTime && cutOffAt_ >= setAt ? none : pitch;
}

std::vector<PlotMarker> GuidanceTimeline::Marks() const {
    std::vector<PlotMarker> marks;
    if (engagedAt_ < 0) return marks;
    for (std::size_t i = 0; i < entries_.size(); ++i) marks.push_back({RunTime(i), labels_[i]});
    return marks;
}

std::string GuidanceTimeline::MarksLegend() const {
    if (engagedAt_ < 0 || entries_.empty()) return {};
    return "guidance entries, as written in the guidance file";
}

std::string GuidanceTimeline::ClockNote() const {
    if (engagedAt_ < 0 || entries_.empty()) return {};
    char text[160];
    const double first = entries_.front().time;
    if (first == 0) {
        std::snprintf(text, sizeof text, "guidance times count from P at %.2f s", engagedAt_);
    } else {
        std::snprintf(text, sizeof text, "guidance time %g s is P at %.2f s", first, engagedAt_);
    }
    return text;
}

}  // namespace padsim::report
