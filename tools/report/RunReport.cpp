#include "report/RunReport.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "Angles.h"
#include "check/LauncherModel.h"
#include "padsim/OutputFile.h"
#include "padsim/ProfileFile.h"
#include "report/LauncherGuidance.h"
#include "report/ReportPage.h"

namespace padsim::report {

namespace fs = std::filesystem;

namespace {

constexpr double degreesPerRadian = config_text::RadiansToDegrees;

// One launcher model per launcher file the scenario's modules read: a
// launcher's reading starts with the section its reader always asks first.
std::vector<ReleasedPart> PartsOfLaunchers(const std::vector<sim::ProfileLookup>& lookups) {
    std::map<std::string, std::vector<sim::ProfileLookup>> byFile;
    for (const sim::ProfileLookup& lookup : lookups) {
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
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
        error = "--report " + folder + ": not a folder";
        return false;
    }
    fs::create_directories(folder, ec);
    if (ec) {
        error = "--report " + folder + ": the folder cannot be made (" + ec.message() + ")";
        return false;
    }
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
    if (recording_) sim::StopRecordingLookups();
}

void RunReport::Begin(sim::World& world, const std::string& scenario, double until) {
    scenario_ = scenario;
    if (recording_) {
        parts_ = PartsOfLaunchers(sim::StopRecordingLookups());
        recording_ = false;
    }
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
    if (recorder_) recorder_->AfterFrame(world);
}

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
        content.targetApoapsis = recorder_->guidance().TargetApoapsisAltitude();
        content.events = EventTable(world.events, watched, parts_);
        content.summary.loads = recorder_->loads();
        const auto& samples = recorder_->samples();
        if (!samples.empty()) {
            content.mapMarks.push_back(
                {{samples.front().longitude * degreesPerRadian, samples.front().latitude * degreesPerRadian},
                 "launch site",
                 true});
        }
        for (const auto& v : world.vessels) {
            if (!v->deleted && v->object != nullptr && v->name == recorder_->followedName()) {
                content.summary.propellantLeft = v->object->GetFuelMass();
            }
        }
    }
    content.figures = figures_;
    content.summary.outcome = OutcomeOf(snapshot, orbitPeriapsisAltitude);
    content.summary.orbitReached = FirstInOrbit(world.events, watched, content.summary.outcome.vessel);
    WatchedEvent cutOff;
    const std::string judged =
        content.summary.outcome.vessel.empty() ? content.followedVessel : content.summary.outcome.vessel;
    if (LastCutOff(world.events, watched, judged, cutOff)) {
        content.summary.cutOffTime = cutOff.time;
        content.summary.cutOffReason = cutOff.text.substr(std::string(cutOffWords).size());
    }
    for (const EventRow& e : content.events) content.summary.separations += e.separation ? 1 : 0;
    // Where each released part came down: the wrecks and the landed parts.
    std::vector<std::string> released;
    for (const sim::Event& e : world.events) {
        if (e.kind == sim::EventKind::Created && !e.creator.empty()) released.push_back(e.vessel);
    }
    for (const auto& v : world.vessels) {
        if (v->deleted || v->object == nullptr || v->state.status == sim::FlightStatus::Flying) continue;
        if (std::find(released.begin(), released.end(), v->name) == released.end()) continue;
        double longitude = 0, latitude = 0, radius = 0;
        v->object->GetEquPos(longitude, latitude, radius);
        content.mapMarks.push_back({{longitude * degreesPerRadian, latitude * degreesPerRadian}, v->name, false});
    }
    return sim::WriteOutputFile(path(), ReportHtml(content), error, "--report " + path());
}

}  // namespace padsim::report
