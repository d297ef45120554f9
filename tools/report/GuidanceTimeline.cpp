/*
 * Replays a guidance text against simulation time. The constructor keeps the entries and their
 * labels, the two event methods record when the autopilot was engaged, switched off and cut off,
 * and the queries work out their answers afresh from those times. Until the first P nothing has
 * run, so the queries give no target, no pitch and no marks.
 */
#include "report/GuidanceTimeline.h"

#include <cmath>
#include <limits>

#include "flight/Autopilot.h"

namespace padsim::report {

namespace {

constexpr double radiansPerDegree = 0.017453292519943295769;
constexpr double none = std::numeric_limits<double>::quiet_NaN();

}  // namespace

GuidanceTimeline::GuidanceTimeline(const std::string& text) {
    for (const multistage::PlacedGuidanceEntry& e : multistage::ReadPlacedGuidance(text)) {
        entries_.push_back(e.entry);
        // The command as written: the line after its '='.
        const std::size_t from = e.places.time.end + 1;
        // The last line may lack a line break, and its label then runs to the end of the text.
        // labels_ and entries_ share their indices, which Marks relies on.
        const std::size_t end = text.find_first_of("\r\n", from);
        labels_.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
    }
}

void GuidanceTimeline::PilotPressedP(double simTime) {
    if (engagedAt_ < 0) {
        engagedAt_ = simTime;
    } else if (simTime < offAt_) {
        offAt_ = simTime;
    }
}

void GuidanceTimeline::CutOff(double simTime) {
    if (simTime < cutOffAt_) cutOffAt_ = simTime;
}

double GuidanceTimeline::RunTime(std::size_t entry) const {
    // Guidance time starts at the first entry's time when P engages.
    double run = engagedAt_;
    // The running maximum keeps the file's order: engaged at 5 s, entries timed -10, 0 and -2 run
    // at 5, 15 and 15 s.
    for (std::size_t i = 0; i <= entry; ++i) run = std::max(run, engagedAt_ + entries_[i].time - entries_[0].time);
    return run;
}

bool GuidanceTimeline::CutOffArmed(double simTime, double& target) const {
    if (engagedAt_ < 0 || simTime >= offAt_ || cutOffAt_ <= simTime) return false;
    bool armed = false;
    for (std::size_t i = 0; i < entries_.size() && RunTime(i) <= simTime; ++i) {
        if (entries_[i].kind == multistage::GuidanceTarget) {
            armed = true;
            // A later target that is due replaces an earlier one; target is left untouched when
            // none is found.
            target = entries_[i].args.values[0];
        }
    }
    return armed;
}

double GuidanceTimeline::CommandedPitch(double simTime) const {
    if (engagedAt_ < 0 || simTime >= offAt_) return none;
    double pitch = none;
    double setAt = -1e300;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const double run = RunTime(i);
        if (run > simTime) break;
        const multistage::GuidanceEntry& e = entries_[i];
        if (e.kind == multistage::GuidancePitch) {
            multistage::AutopilotRecord record;
            record.pitchFrom = e.args.values[0];
            record.pitchTo = e.args.values[1];
            record.pitchDuration = e.args.values[2];
            // The programme is evaluated at the time since its own entry ran, and a later entry
            // that is due overrides it.
            pitch = multistage::ProgrammedPitch(record, simTime - run);
            // Lets an entry run after the cut-off keep its pitch: with the cut-off at 100 s, one
            // set at 120 s counts and one set at 90 s does not.
            setAt = run;
        } else if (e.kind == multistage::GuidanceRoll) {
            pitch = e.args.values[3] * radiansPerDegree;  // the pitch the roll programme steers to
            setAt = run;
        } else if (e.kind == multistage::GuidanceAoa) {
            pitch = none;  // an angle of attack, not a pitch
        }
    }
    // The cut-off ends the programmes that ran before it.
    return cutOffAt_ <= simTime && cutOffAt_ >= setAt ? none : pitch;
}

std::vector<PlotMarker> GuidanceTimeline::Marks() const {
    std::vector<PlotMarker> marks;
    if (engagedAt_ < 0) return marks;
    for (std::size_t i = 0; i < entries_.size(); ++i) marks.push_back({RunTime(i), labels_[i]});
    return marks;
}

}  // namespace padsim::report
