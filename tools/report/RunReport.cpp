/*
 * Collects, over one run, what its report page needs and writes the page at the end. The
 * constructor has to come before the scenario loads, because Begin ends the lookup recording and
 * turns what was read into the list of releasable parts. Begin also makes the recorder that
 * AfterFrame feeds, while CarryOn, AddFigure and SetOpeningCard only store their results until
 * Write. Write copies all of this into one ReportContent, adds what it derives from the world's
 * events, and hands the result to ReportHtml.
 */
#include "report/RunReport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "Angles.h"
#include "check/LauncherModel.h"
#include "padsim/OutputFile.h"
#include "padsim/ProfileFile.h"
#include "report/CarriedOnFlights.h"
#include "report/LauncherGuidance.h"
#include "report/ReportPage.h"

namespace padsim::report {

namespace fs = std::filesystem;

namespace {

constexpr double degreesPerRadian = config_text::RadiansToDegrees;

// One launcher model per launcher file the scenario's modules read: a
// launcher's reading starts with the section its reader always asks first.
std::vector<ReleasedPart> PartsOfLaunchers(const std::vector<sim::ProfileLookup>& lookups) {
    // Grouping keeps each file's lookups in reading order, which the test of the first section
    // below depends on. The parts themselves come out in order of file name.
    std::map<std::string, std::vector<sim::ProfileLookup>> byFile;
    for (const sim::ProfileLookup& lookup : lookups) {
        // A lookup that resolved to no file belongs to no launcher and is dropped. A file enters
        // the map only with a lookup, so front() below has an element.
        if (!lookup.resolvedFile.empty()) byFile[lookup.resolvedFile].push_back(lookup);
    }
    std::vector<ReleasedPart> parts;
    for (const auto& [file, fileLookups] : byFile) {
        const bool launcher = fileLookups.front().section == multistage::FirstSectionRead;
        if (!launcher) continue;
        const std::vector<ReleasedPart> more = ReleasedParts(check::LauncherModelFromLookups(fileLookups));
        parts.insert(parts.end(), more.begin(), more.end());
    }
    return parts;
}

}  // namespace

bool PrepareReportFolder(const std::string& folder, std::string& error) {
    std::error_code ec;
    if (folder.empty()) {
        error = "--report: expected a folder";
        return false;
    }
    // Checked before the folder is made, so that a plain file of that name gets its own message.
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
        error = "--report " + folder + ": not a folder";
        return false;
    }
    fs::create_directories(folder, ec);
    // The error code decides, not the return value: create_directories also returns false when the
    // folder already exists, which is no failure here.
    if (ec) {
        error = "--report " + folder + ": the folder cannot be made (" + ec.message() + ")";
        return false;
    }
    // Making a folder that already exists succeeds even when it is read-only, so write permission
    // is asked for separately.
    if (::access(folder.c_str(), W_OK) != 0) {
        error = "--report " + folder + ": the folder cannot be written";
        return false;
    }
    return true;
}

RunReport::RunReport(std::string folder) : folder_(std::move(folder)) {
    sim::StartRecordingLookups();
    recording_ = true;
}

RunReport::~RunReport() {
    // Begin clears recording_ once it has stopped the recording, so this stops it only when the
    // run ended before Begin.
    if (recording_) sim::StopRecordingLookups();
}

void RunReport::Begin(sim::World& world, const std::string& scenario, double until) {
    scenario_ = scenario;
    if (recording_) {
        parts_ = PartsOfLaunchers(sim::StopRecordingLookups());
        recording_ = false;
    }
    // until is a point in simulation time, but the recorder gets the length still to fly: a world
    // loaded at 20 s and run until 800 s gives 780 s.
    recorder_.emplace(world, 1.0, until - world.simTime);
    LauncherGuidance guidance;
    std::string error;
    // A scenario the report cannot read again, or a launcher without a
    // guidance file, gives a report without the commanded pitch.
    if (FindLauncherGuidance(scenario, world.hostFolder, guidance, error) && !guidance.path.empty()) {
        std::ifstream in(guidance.path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        recorder_->SetGuidance(GuidanceTimeline(text));
    }
}

void RunReport::AfterFrame(sim::World& world) {
    // Without a recorder, that is before Begin, frames are ignored.
    if (recorder_) recorder_->AfterFrame(world);
}

void RunReport::CarryOn(sim::Simulation& simulation, double dt) { carriedOn_ = CarryOnParts(simulation, dt); }

// Where each released part came down, in the flight and carried on after
// it, on the map and in the impacts table; the track's end named.
void RunReport::Impacts(const sim::World& world, ReportContent& content) const {
    const std::vector<FlightSample>& samples = content.samples;
    const bool withPad = !samples.empty();
    // The first sample stands for the launch site, in radians. Without samples the downrange stays
    // notRecorded instead of being measured from 0, 0.
    const double padLongitude = withPad ? samples.front().longitude : 0,
                 padLatitude = withPad ? samples.front().latitude : 0;
    // Takes radians and stores degrees, filling the map and the table from one row so that they
    // agree. Parts without a place bypass it and get a table row only.
    auto add = [&](const std::string& vessel, double time, double longitude, double latitude, std::string note) {
        ImpactRow row{vessel,
                      time,
                      longitude * degreesPerRadian,
                      latitude * degreesPerRadian,
                      withPad ? SurfaceDistance(padLongitude, padLatitude, longitude, latitude) : notRecorded,
                      std::move(note)};
        content.mapMarks.push_back({{row.longitude, row.latitude}, vessel, false});
        content.impacts.push_back(std::move(row));
    };
    std::vector<std::string> released;
    for (const sim::Event& e : world.events) {
        // A part counts as released when another vessel created it; the launcher has no creator
        // here, so its own landing is not listed.
        if (e.kind == sim::EventKind::Created && !e.creator.empty()) released.push_back(e.vessel);
    }
    for (const sim::Event& e : world.events) {
        if (e.kind != sim::EventKind::Crashed && e.kind != sim::EventKind::Touchdown) continue;
        if (std::find(released.begin(), released.end(), e.vessel) == released.end()) continue;
        for (const auto& v : world.vessels) {
            if (v->deleted || v->object == nullptr || v->name != e.vessel) continue;
            if (v->state.status == sim::FlightStatus::Flying) continue;  // came down and rose again
            double longitude = 0, latitude = 0, radius = 0;
            // The event gives the time and the kind, but the place is where the vessel rests now,
            // at the end of the run. A vessel deleted since has no place to read and gets no row.
            v->object->GetEquPos(longitude, latitude, radius);
            add(v->name, e.time, longitude, latitude, e.kind == sim::EventKind::Crashed ? "crashed" : "landed");
        }
    }
    // Unset means CarryOn was never called; the note then stays empty.
    if (!carriedOn_) return;
    const CarriedOn& c = *carriedOn_;
    for (const PartImpact& p : c.parts) {
        switch (p.end) {
            case PartEnd::CameDown: add(p.vessel, p.time, p.longitude, p.latitude, p.how + " (carried on)"); break;
            case PartEnd::InOrbit:
                content.impacts.push_back(
                    {p.vessel, p.time, notRecorded, notRecorded, notRecorded, "in orbit (carried on)"});
                break;
            // There is no end to date here, so the time stays unrecorded too, unlike for parts in
            // orbit or deleted.
            case PartEnd::StillFlying:
                content.impacts.push_back({p.vessel, notRecorded, notRecorded, notRecorded, notRecorded,
                                           "still flying when the carried-on flight ended"});
                break;
            case PartEnd::Gone:
                content.impacts.push_back({p.vessel, p.time, notRecorded, notRecorded, notRecorded, "deleted"});
                break;
        }
    }
    char text[200];
    // A failure replaces the whole note, since the stop and reached times would then describe no
    // completed flight.
    if (!c.failure.empty()) {
        content.impactsNote = "The parts still flying at the stop could not be carried on: " + c.failure + ".";
        return;
    }
    // Nothing was still flying at the stop, so there is nothing to explain.
    if (c.parts.empty() && c.notCarried == 0) return;
    std::snprintf(text, sizeof text,
                  "Parts still flying at the stop (%.1f s) were carried on by the flight model to %.1f s", c.stop,
                  c.reached);
    content.impactsNote = text;
    if (c.wallCapped) content.impactsNote += ", where the time allowed for it ran out";
    // Closes the sentence begun above, with or without the clause on the time limit, so the pieces
    // must be appended in this order.
    content.impactsNote += "; the flight itself and its other outputs end at the stop.";
    if (c.notCarried > 0) {
        content.impactsNote += " " + std::to_string(c.notCarried) +
                               " more parts still flying were not carried on (at most " +
                               std::to_string(CarryOnLimits{}.parts) + " are).";
    }
}

void RunReport::SetOpeningCard(std::string markup) { openingCard_ = std::move(markup); }

void RunReport::AddFigure(std::string heading, std::string svg) {
    figures_.push_back({std::move(heading), std::move(svg)});
}

std::string RunReport::path() const { return (fs::path(folder_) / reportFileName).string(); }

bool RunReport::Write(const sim::World& world, const nlohmann::json& snapshot, const std::vector<WatchedEvent>& watched,
                      std::string& error) {
    ReportContent content;
    content.scenario = scenario_;
    content.snapshot = snapshot;
    if (recorder_) {
        content.followedVessel = recorder_->followedName();
        content.samples = recorder_->samples();
        content.samplePeriod = recorder_->period();
        content.samplesThinnedOut = recorder_->thinnedOut();
        content.guidanceMarks = recorder_->guidance().Marks();
        content.guidanceLegend = recorder_->guidance().MarksLegend();
        content.guidanceClock = recorder_->guidance().ClockNote();
        content.targetApoapsis = recorder_->guidance().TargetApoapsisAltitude();
        content.events = EventTable(world.events, watched, parts_);
        content.summary.loads = recorder_->loads();
        // The same first sample that Impacts measures downrange from; the flag true sets this mark
        // apart from the impact marks, which pass false.
        const auto& samples = recorder_->samples();
        if (!samples.empty()) {
            content.mapMarks.push_back(
                {{samples.front().longitude * degreesPerRadian, samples.front().latitude * degreesPerRadian},
                 "launch site",
                 true});
        }
        // The propellant is read from the vessel's final state; if the followed vessel has been
        // deleted, the figure keeps its default.
        for (const auto& v : world.vessels) {
            if (!v->deleted && v->object != nullptr && v->name == recorder_->followedName()) {
                content.summary.propellantLeft = v->object->GetFuelMass();
            }
        }
    }
    content.figures = figures_;
    content.openingCard = openingCard_;
    content.summary.outcome = OutcomeOf(snapshot, orbitPeriapsisAltitude);
    // Needs the outcome set just above, as it looks for the orbit of the vessel named there.
    content.summary.orbitReached = FirstInOrbit(world.events, watched, content.summary.outcome.vessel);
    WatchedEvent cutOff;
    // The cut-off is sought for the vessel the outcome names, or for the followed one when it
    // names none. In the demo flight that is DemoSat, although the cut-off is listed under
    // DemoLauncher.
    const std::string judged =
        content.summary.outcome.vessel.empty() ? content.followedVessel : content.summary.outcome.vessel;
    if (LastCutOff(world.events, watched, judged, cutOff)) {
        content.summary.cutOffTime = cutOff.time;
        // Relies on the text beginning with cutOffWords; the rest is the reason, such as "guidance
        // target reached". A text shorter than those words would make substr throw.
        content.summary.cutOffReason = cutOff.text.substr(std::string(cutOffWords).size());
    }
    // Counts table rows, not vessels: the demo's four boosters share one row, so with the fairing,
    // stage 1, the interstage and the payload the card shows 5.
    for (const EventRow& e : content.events) content.summary.separations += e.separation ? 1 : 0;
    // Must follow the copying of the samples, which it reads for the launch site.
    Impacts(world, content);
    return sim::WriteOutputFile(path(), ReportHtml(content), error, "--report " + path());
}

}  // namespace padsim::report
