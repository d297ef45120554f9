/*
 * Flies a batch of dispersion runs for one guidance text and sums the result up in one line.
 * Validate fills a DispersionSetup from the plan, the ensemble and the settings, then hands
 * FlyRuns a callback that adds each run's figures to the statistics. ValidationText reads the
 * Validation that results, and its flown flag decides whether the error or the shares are printed.
 */
#include "tune/Validation.h"

#include <cstdio>
#include <filesystem>

#include "dispersion/DispersionRuns.h"
#include "tune/ScratchHost.h"

namespace padsim::tune {

Validation Validate(const FlightPlan& plan, const std::string& guidanceFile, const std::string& text,
                    const std::string& scratchHost, const Ensemble& ensemble, const Targets& targets,
                    const ValidationSettings& settings) {
    Validation v;
    dispersion::DispersionSetup setup;
    setup.plan = plan;
    if (!scratchHost.empty()) {
        // On failure v goes back with flown still false, so ValidationText prints v.error in place
        // of the shares.
        if (!MakeScratchHost(plan.root, guidanceFile, scratchHost, text, v.error)) return v;
        setup.plan.root = scratchHost;
        // plan.root is still the caller's folder here, as only the setup's copy of the plan was
        // pointed at the scratch host.
        setup.linkedHostFolder = plan.root;
    }
    setup.variations = ensemble.variations;
    setup.vesselNames = ensemble.vesselNames;
    setup.frameLengths = ensemble.frameLengths;
    setup.seed = settings.seed;
    setup.first = 0;
    setup.runs = settings.runs;
    setup.judged = true;
    setup.targets = targets;
    setup.scenarioName = std::filesystem::path(plan.scenario).filename().string();
    dispersion::RunOptions options;
    options.jobs = settings.jobs;
    options.timeoutSeconds = settings.flightTimeoutSeconds;
    dispersion::FlyRuns(setup, options, [&](const std::string&, const nlohmann::json& line) {
        v.statistics.Add(dispersion::FiguresOf(line));
        const auto warnings = line.find("warnings");
        if (warnings != line.end() && warnings->is_array() && !warnings->empty()) {
            // Only the run that raises warned from 0 to 1 supplies the text; if its first warning
            // is not a string, firstWarning stays empty.
            if (v.warned++ == 0) v.firstWarning = (*warnings)[0].is_string() ? (*warnings)[0].get<std::string>() : "";
        }
    });
    v.flown = true;
    return v;
}

std::string ValidationText(const Validation& v) {
    if (!v.flown) return "not flown: " + v.error;
    const dispersion::RunStatistics& s = v.statistics;
    const auto share = [](std::size_t hits, std::size_t trials) {
        const dispersion::Interval i = dispersion::WilsonInterval(hits, trials);
        char text[96];
        // With no trials the share is printed as 0.00 instead of dividing by zero; 497 hits in 500
        // print as 99.40 %.
        std::snprintf(text, sizeof text, "%.2f %% (%.2f to %.2f %%)",
                      trials > 0 ? 100.0 * static_cast<double>(hits) / static_cast<double>(trials) : 0.0, 100 * i.low,
                      100 * i.high);
        return std::string(text);
    };
    // The two shares have different denominators: orbit is counted over all runs, within tolerance
    // over the judged ones.
    std::string text = "orbit " + share(s.count(dispersion::Outcome::Orbit), s.runs()) + ", within tolerance " +
                       share(s.within(), s.judged());
    if (v.warned > 0) text += "; " + std::to_string(v.warned) + " runs warned, the first: " + v.firstWarning;
    return text;
}

}  // namespace padsim::tune
