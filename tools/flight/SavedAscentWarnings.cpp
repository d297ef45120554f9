/*
 * Reads the scenario file a second time, after the load, and reports what the launcher's own line
 * reader and autopilot review object to. Each multistage vessel found in the world has its block
 * read into a LauncherLines; problems of single lines come first, those of the autopilot as a
 * whole after them. LineOf then turns each problem's keyword back into a line of the file.
 */
#include "flight/SavedAscentWarnings.h"

#include <strings.h>
#include <cstring>
#include <vector>

#include "multistage/AscentReview.h"
#include "multistage/Guidance.h"
#include "multistage/LauncherLines.h"
#include "padsim/ScenarioFile.h"

namespace padsim {

namespace {

using multistage::GuidanceProgram;
using multistage::LauncherLines;
using multistage::LineProblem;

// The file line of the last line of the block with the keyword (the one the
// load kept), else the block's own line.
int LineOf(const sim::ScenarioVessel& block, const std::string& keyword) {
    // Counts down with the test before the decrement, so the unsigned index ends at 0 without
    // wrapping and an empty block goes straight to its own line.
    for (std::size_t i = block.lines.size(); i-- > 0;) {
        const char* found = multistage::LauncherLineKeyword(block.lines[i].c_str());
        if (found != nullptr && keyword == found && i < block.lineNumbers.size()) return block.lineNumbers[i];
    }
    return block.line;
}

}  // namespace

void WarnAboutSavedAscents(const std::string& scenarioPath, sim::World& world) {
    sim::Scenario scenario;
    std::string error;
    if (!sim::ReadScenarioFile(scenarioPath, scenario, error)) return;  // the load refused it already
    for (const sim::ScenarioVessel& block : scenario.vessels) {
        const sim::Vessel* vessel = sim::FindVesselByName(world, block.name);
        if (vessel == nullptr || strcasecmp(vessel->moduleName.c_str(), "multistage") != 0) continue;

        LauncherLines lines;
        std::vector<LineProblem> problems;
        for (const std::string& line : block.lines) multistage::ReadLauncherLine(line.c_str(), lines, problems);
        // The guidance file matters only to an autopilot that was flying at the save, so for other
        // states it is not opened.
        if (lines.autopilot == multistage::AutopilotState::Engaged) {
            char path[multistage::NameSize];
            multistage::CompleteHostPath(lines.guidanceFile, path);
            GuidanceProgram program;
            // A failed read is no reason to stop here: the review takes the result and words the
            // problem itself.
            const bool read = multistage::LoadGuidanceFile(path, program);
            for (LineProblem& problem : multistage::ReviewAutopilotLines(lines, read, program)) {
                problems.push_back(std::move(problem));
            }
        }
        for (const LineProblem& problem : problems) {
            sim::Warn(world, scenarioPath + ":" + std::to_string(LineOf(block, problem.keyword)) + ": " + block.name +
                                 ": " + problem.keyword + ": expected " + problem.expected);
        }
    }
}

}  // namespace padsim
