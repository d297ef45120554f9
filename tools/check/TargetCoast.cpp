/*
 * Sets the arming time of each guidance target against the coasts between stages. StagingCoasts
 * replays the staging plan on a clock of its own, adding burn times and separation and ignition
 * delays, and AddTargetCoastFindings looks for a coast that is not yet over when the target is
 * armed. Arming times after P are compared directly with times after lift-off, so the two must
 * share a zero.
 */
#include "check/TargetCoast.h"

#include <algorithm>
#include <cstdio>

#include "check/StagingPlan.h"
#include "multistage/Guidance.h"
#include "report/GuidanceTimeline.h"

namespace padsim::check {

namespace {

std::string Seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f s", value);
    return text;
}

}  // namespace

std::vector<StageIgnition> StagingCoasts(const LauncherModel& model) {
    std::vector<StageIgnition> coasts;
    const StagingPlan plan = PlanStaging(model);
    // Stages past a stall never light, so no coasts are given and no notes follow.
    if (!plan.stalledAt.empty()) return coasts;
    double t = 0;
    int stage = 0;
    for (const StagingStep& step : plan.steps) {
        // Relies on the labels PlanStaging writes: "stage 2" passes, "booster group 1 + stage 1"
        // does not, and the number starts at character 6.
        const bool isStage = step.label.rfind("stage ", 0) == 0;
        if (isStage) {
            stage = std::atoi(step.label.c_str() + 6);
            if (stage >= 2 && stage <= model.stageCount) {
                // The interstage piece below the stage leaves first, then the
                // stage lights after its own delay.
                const double interstage =
                    model.stages[stage - 2].hasInterstage ? model.interstages[stage - 2].separationDelay : 0.0;
                const double coast = interstage + model.stages[stage - 1].igniteDelay;
                coasts.push_back({stage, t, t + coast});
                // The plan's burn times leave out these delays, so the clock must take them in
                // before the stage's own burn is added.
                t += coast;
            }
        }
        t += step.burnTime;
    }
    return coasts;
}

void AddTargetCoastFindings(const std::vector<GuidanceLineReading>& program, const std::vector<StageIgnition>& coasts,
                            Findings& findings) {
    for (const GuidanceLineReading& r : program) {
        if (r.entry.kind != multistage::GuidanceTarget) continue;
        for (const StageIgnition& c : coasts) {
            // Coasts come in time order, so the first one not yet over is the one reported: armed
            // at 100 s with ignitions at 150 and 400 s, the note names 150. Arming during the
            // coast counts too.
            if (c.lightsAt <= r.afterP) continue;
            char apoapsis[32];
            std::snprintf(apoapsis, sizeof apoapsis, "%.0f km",
                          report::CutOffApoapsisAltitude(r.entry.args.values[0]) / 1000.0);
            const std::string text =
                r.command + " is armed " + Seconds(r.afterP) + " after P, before the coast ahead of stage " +
                std::to_string(c.stage) + " (from about " + Seconds(c.coastFrom) + " to " + Seconds(c.lightsAt) +
                " after lift-off at full thrust): should the apoapsis pass " + apoapsis +
                " above the mean surface while no engine burns, the cut-off ends the ascent on the dead engine "
                "and stage " +
                std::to_string(c.stage) +
                " then burns unsteered to depletion; arming the target after that stage lights avoids it";
            // Two launchers flying the file on the same staging say it once.
            const bool said = std::any_of(findings.begin(), findings.end(),
                                          [&](const Finding& f) { return f.line == r.line && f.text == text; });
            if (!said) Add(findings, r.line, Severity::Note, text);
            break;
        }
    }
}

}  // namespace padsim::check
