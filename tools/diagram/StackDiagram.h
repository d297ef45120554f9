#pragma once
// A side view of a launcher, to scale, from the extents its configuration
// gives its parts: the boosters at their spread offsets (seen across the x
// axis, so the near ones hide the core and the far ones hide behind it), the
// stages, interstage pieces, the fairing and the payloads, each labelled,
// with a scale bar. Configuration frame: z up the stack, metres.

#include <string>
#include <vector>

#include "check/LauncherModel.h"

namespace padsim::diagram {

enum class PartKind { Booster, Stage, Interstage, Fairing, Payload };

// One outline of the view, in the configuration frame.
struct PartOutline {
    PartKind kind = PartKind::Stage;
    double x = 0, z = 0;           // centre, m
    double width = 0, height = 0;  // m
    double depth = 0;              // y of the centre, m: larger is farther from the viewer
    std::string label;             // empty: shares the label of the part before
    int pieces = 1;                // the fairing's pieces, drawn as one
};

std::vector<PartOutline> StackOutlines(const check::LauncherModel& model);

// "<svg>...</svg>", empty when there is nothing to draw.
std::string StackDiagramSvg(const check::LauncherModel& model, const std::string& title);

}  // namespace padsim::diagram
