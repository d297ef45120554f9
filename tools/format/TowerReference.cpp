// The tower's scenario lines, from the table its class set-up registers.

#include "format/FormatReference.h"
#include "scenario/ArmLines.h"

namespace padsim::format {

// Builds the tower's reference entry: fixed prose first, then one section whose keys come from the
// arm tables in the talvane namespace. Every arm name is crossed with every line spec, so a
// renamed arm or a changed default reaches the reference without an edit here.
FormatReference TowerReference() {
    FormatReference reference;
    reference.name = "tower";
    reference.title = "Launch-pad tower (TalvaneArms)";
    reference.introduction =
        "The tower is a vessel of the class `TalvaneArms`, standing on the ground beside the launcher "
        "(`STATUS Landed Earth`, `POS`, `HEADING`). It reads no configuration file, but looks for two files below the "
        "host folder that no "
        "configuration names: its mesh `Meshes/Talvane/TalvaneOmbilic.msh` and the texture of its lights "
        "`Textures/light.dds` (`padsim check SCENARIO` lists both, found or missing; `padsim run` warns of a "
        "missing one). Its eight arms form two "
        "groups, the Viz arms and the Mach arms; both swing back by themselves as soon as the main-engine level "
        "of the vessel in focus rises above 0.5, and on the tower in focus O swings the Viz group and I the Mach "
        "group back or forth. A saved scenario keeps every arm's status and position in the lines below; "
        "without them every arm starts engaged.";
    SectionReference lines;
    lines.name = "Arm lines";
    // The count of two is plain text, while the loops below take their entries from the tables; a
    // third entry in ArmLines would need this sentence changed too.
    lines.about =
        "Two lines per arm, in this order. Keys match without regard to letter case, as the start of "
        "the line; the value follows after one character. Lines beginning with `SAVEVAR` are taken "
        "and ignored.";
    for (const char* arm : talvane::ArmNames) {
        for (const talvane::ArmLineSpec& line : talvane::ArmLines) {
            // Each key carries the section's name, so lines.name must be set before the loops run.
            lines.keys.push_back({lines.name, std::string(arm) + line.suffix, line.kind, line.unit, line.defaultText,
                                  std::string(line.meaning) + " (saved as `" + line.savedAs + "`)"});
        }
    }
    reference.sections.push_back(std::move(lines));
    return reference;
}

}  // namespace padsim::format
