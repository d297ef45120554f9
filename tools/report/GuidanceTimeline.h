#pragma once
// The launcher's guidance over simulation time, for the report: when each
// entry ran and the pitch its programmes command. Read from the guidance
// file the launcher reads, with the launcher's own reader and its
// autopilot's pitch programme; the moment the pilot engaged the autopilot
// (the release of P) sets the guidance clock, as it does in the launcher.
// Entries are taken to run when they fall due: the launcher runs one entry a
// frame, so entries due together run a frame or two apart in the flight.

#include <string>
#include <vector>

#include "multistage/Guidance.h"
#include "report/LinePlot.h"

namespace padsim::report {

// The apoapsis at which "target"(X) cuts the engine off, m above the mean
// surface: the autopilot measures it above a sphere of its own radius, larger
// than the mean one that the plots and the orbit figures use.
double CutOffApoapsisAltitude(double target);

class GuidanceTimeline {
public:
    GuidanceTimeline() = default;
    // The guidance file's text; no entry when it yields none.
    explicit GuidanceTimeline(const std::string& text);

    bool empty() const { return entries_.empty(); }

    // The P key released at simTime (s): the first release engages the
    // autopilot, the next switches it off for good.
    void PilotPressedP(double simTime);
    // Whether the "target" cut-off is armed at simTime and has not yet cut
    // the engine, and its apoapsis X.
    bool CutOffArmed(double simTime, double& target) const;
    // The engine cut off by the "target" programme: every programme ends
    // (an entry run later starts its own again).
    void CutOff(double simTime);

    // The pitch the guidance commands at simTime, rad; NaN while no pitch
    // or roll programme steers the pitch.
    double CommandedPitch(double simTime) const;

    // The apoapsis the last "target" entry cuts off at, m above the mean
    // surface; NaN when no entry sets one.
    double TargetApoapsisAltitude() const;

    // Each entry at the time it ran, labelled with its line as written
    // (its own time, which counts from P).
    std::vector<PlotMarker> Marks() const;
    // The marks' legend, and where the guidance clock starts on the plots'
    // time base ("guidance times count from P at 1.02 s"); both empty while
    // P never engaged the guidance.
    std::string MarksLegend() const;
    std::string ClockNote() const;

private:
    double RunTime(std::size_t entry) const;
    // How many entries have run by simTime: they run in file order, so
    // those that have are the first ones.
    std::size_t RunBy(double simTime) const;

    std::vector<multistage::GuidanceEntry> entries_;
    std::vector<std::string> labels_;
    // Per entry, kept as the file is read so that a question costs a step
    // of the cursor, not a pass over the entries before (thousands of
    // entries due at one time made every frame of a report quadratic): the latest entry up to
    // it, the last "target" up to it, the last pitch, roll or aoa entry and
    // the last pitch or roll entry; npos where none.
    std::vector<std::size_t> latest_, lastTarget_, lastSteering_, lastPitchSet_;
    // The count of entries run at the time last asked (RunBy's cursor).
    mutable std::size_t cursor_ = 0;
    double engagedAt_ = -1;    // s, -1: never engaged
    double offAt_ = 1e300;     // s, switched off by the second P
    double cutOffAt_ = 1e300;  // s
};

}  // namespace padsim::report
