/*
 * Cross-checks the saved autopilot lines against the guidance program read back from its file and
 * answers with a list of problems, empty when the autopilot is not engaged or nothing conflicts.
 * The checks go from the presence of the lines to the digest, the count of entries run and finally
 * the programmes said to be running. The first four return on failure, because the later ones rely
 * on what they establish.
 */
#include "multistage/AscentReview.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace multistage {

namespace {

// What the load does when the autopilot cannot take up its program.
constexpr const char* FliesByHand = "; the autopilot stays off and the launcher flies on by hand";

}  // namespace

std::vector<LineProblem> ReviewAutopilotLines(const LauncherLines& lines, bool read, const GuidanceProgram& program) {
    std::vector<LineProblem> problems;
    // An absent AUTOPILOT line leaves the optional empty, which also compares unequal to Engaged,
    // so that case ends here as well.
    if (lines.autopilot != AutopilotState::Engaged) return problems;
    const auto problem = [&problems](const char* keyword, const std::string& expected) {
        problems.push_back({keyword, expected + FliesByHand});
    };

    // Tests presence, not value: a GUIDANCE_DONE of 0 passes. The dereferences of the digest, the
    // count and the programmes below depend on this return.
    if (!lines.guidanceDigest || !lines.entriesRun || !lines.guidanceTime || !lines.programmes || !lines.sample) {
        problem("AUTOPILOT",
                "GUIDANCE_DIGEST, GUIDANCE_DONE, GUIDANCE_TIME, PROGRAMMES and ATTITUDE_SAMPLE lines "
                "with an engaged autopilot");
        return problems;
    }
    if (!read) {
        problem("GUIDANCE_DIGEST", std::string(lines.guidanceFile[0] != '\0' ? lines.guidanceFile : "GUIDANCE_FILE") +
                                       " to give the program the autopilot was flying, but it cannot be read or "
                                       "gives no entry");
        return problems;
    }
    if (*lines.guidanceDigest != program.digest) {
        char digests[64];
        std::snprintf(digests, sizeof digests, " (digest %016llx), but it gives %016llx",
                      static_cast<unsigned long long>(*lines.guidanceDigest),
                      static_cast<unsigned long long>(program.digest));
        problem("GUIDANCE_DIGEST", std::string(lines.guidanceFile) + " to give the program the autopilot was flying" +
                                       digests + ": the file changed since the save");
        return problems;
    }
    const std::size_t count = program.entries.size();
    // The cast turns a negative count into a huge one, which fails here too. A count equal to the
    // number of entries passes: the whole program has run.
    if (static_cast<unsigned long long>(*lines.entriesRun) > count) {
        problem("GUIDANCE_DONE", "at most " + std::to_string(count) + ", the entries of the guidance program");
        return problems;
    }
    const std::size_t run = static_cast<std::size_t>(*lines.entriesRun);

    struct Running {
        int code;
        const char* name;
        bool started;  // its start line was given
    };
    // The hold and the cut-off have no start line to demand, hence the fixed true; the keyword
    // choice below has just three codes to tell apart.
    const Running running[] = {
        {GuidanceEngine, "an engine ramp", lines.rampElapsed.has_value()},
        {GuidanceRoll, "a roll programme", lines.roll.has_value()},
        {GuidancePitch, "a pitch programme", lines.pitchElapsed.has_value()},
        {GuidanceAoa, "an angle-of-attack hold", true},
        {GuidanceTarget, "a cut-off", true},
    };
    for (const Running& r : running) {
        // With PROGRAMMES 36, that is 32 + 4, the engine and roll rows are examined and the others
        // skipped. Problems add up here instead of ending the review.
        if ((*lines.programmes & r.code) == 0) continue;
        if (LastEntryRun(program, run, r.code) == nullptr) {
            problem("PROGRAMMES", std::string(r.name) + " that one of the first " + std::to_string(run) +
                                      " guidance entries started");
        } else if (!r.started) {
            const char* keyword = r.code == GuidanceEngine ? "RAMP_ELAPSED"
                                  : r.code == GuidanceRoll ? "ROLL_PROGRAMME"
                                                           : "PITCH_ELAPSED";
            problem("PROGRAMMES", std::string("a ") + keyword + " line for " + r.name + " running");
        }
    }
    return problems;
}

}  // namespace multistage
