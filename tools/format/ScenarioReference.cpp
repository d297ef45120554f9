// The scenario file: the host's own lines and each module's, from the
// tables beside their readers.

#include "format/FormatReference.h"
#include "multistage/LauncherLines.h"
#include "padsim/StandardLines.h"

#include <span>
#include "vessel/SpacecraftScenarioLines.h"

namespace padsim::format {

namespace {

// Turns one module's table of scenario lines into a section, one key per line in table order. The
// span is only read during the call and the section does not keep it.
SectionReference ModuleLines(const std::string& name, const std::string& about,
                             std::span<const ScenarioLineSpec> lines) {
    SectionReference section;
    section.name = name;
    section.about = about;
    // The host's section below sets the same flag, so an empty default is treated alike in all the
    // sections of this page.
    section.emptyDefaultIsText = false;
    for (const ScenarioLineSpec& line : lines) {
        // The values are matched to the fields by position: section name, key, kind, unit,
        // default, meaning. Several of them are text, so two in the wrong order can still compile
        // and end up in the wrong columns.
        section.keys.push_back({name, line.key, line.kind, line.unit, line.defaultText, line.meaning});
    }
    return section;
}

}  // namespace

// Puts the lines padsim reads itself first and then those of the two modules; the order of the
// push_back calls is the order of the sections.
FormatReference ScenarioReference() {
    FormatReference reference;
    reference.name = "scenario";
    reference.title = "Scenario file";
    // The example block is one literal with its own line breaks and two-space indents inside a
    // Markdown code fence, so both fence lines must stay on lines of their own.
    reference.introduction =
        "A scenario sets up a flight: the date, the vessel in focus and every vessel with its place and state. "
        "It lives in the host folder's `Scenarios` folder, and `padsim run`, `padsim describe` and `padsim "
        "check` take it:\n\n"
        "```\nBEGIN_DESC\nFree text.\nEND_DESC\nBEGIN_ENVIRONMENT\n  DATE MJD 60310.5\nEND_ENVIRONMENT\n"
        "BEGIN_FOCUS\n  Ship Launcher\nEND_FOCUS\nBEGIN_SHIPS\nLauncher:Multistage\n  STATUS Landed Earth\n"
        "  POS -80.6 28.5\n  HEADING 90\n  CONFIG_FILE Config\\Multistage\\Demo.ini\n"
        "  GUIDANCE_FILE Config\\Multistage\\DemoGuidance.txt\nEND\nEND_SHIPS\n```\n\n"
        "Sections are optional but for `BEGIN_SHIPS`; without `DATE` the date is MJD 51544.5, without a focus "
        "section the first vessel has the focus. Each vessel is a block from `name:class` to `END`. Its class "
        "`<class>` is `Config\\Vessels\\<class>.cfg`: `Module = <name>` there serves it by the module "
        "`lib<name>.so`; a class file without a module makes a passive body (`Mass`, `Size`, `MeshName`); a "
        "class without a class file is served by the module of its own name. Files named in the lines are "
        "relative to the host folder, `\\` or `/` between folders, letter case not counting. A malformed "
        "scenario is refused with `file:line: expected ...`; `padsim check SCENARIO` checks it and every file "
        "its vessels name.";
    // Filled by its own loop instead of ModuleLines because the host's table has another entry
    // type.
    SectionReference host;
    host.name = "Lines of every vessel";
    host.emptyDefaultIsText = false;
    host.about = "Read by padsim itself, whatever the module. Keys match without regard to letter case.";
    for (const sim::StandardLineSpec& line : sim::StandardLineSpecs) {
        // A standard line offers its arguments where a module's line has a kind, and the page
        // gives no default for it, hence the empty fifth value.
        host.keys.push_back({host.name, line.key, line.arguments, line.unit, "", line.meaning});
    }
    // The section is moved into the list, so host must not be read after this line; its name was
    // already copied into each key.
    reference.sections.push_back(std::move(host));
    // The text speaks of seven counter lines that come first. That number and the order are typed
    // here, so they must be checked when the table behind LauncherLineSpecs() changes.
    reference.sections.push_back(ModuleLines(
        "Multistage lines",
        "A launcher's own lines (class file `Module = multistage`), matched without regard to letter case as the "
        "start of the line. See docs/launcher.md and docs/guidance.md for the files they name. The seven counter "
        "lines come first; a launcher saved in flight writes the ascent lines after them, so that its ascent "
        "resumes where it was (no line holds a simulation time: a loaded scenario starts its clock at 0).",
        multistage::LauncherLineSpecs()));
    reference.sections.push_back(ModuleLines(
        "Spacecraft lines",
        "A spacecraft's own lines (class file `Module = spacecraft`). Its configuration file is found by its "
        "name, not by a line: see docs/spacecraft.md.",
        spacecraft::SpacecraftScenarioLines));
    // The tower has a page of its own, so its lines are only pointed to. The count of sixteen is
    // typed, not taken from the arm tables.
    reference.topics = {{"Tower lines", "The tower's sixteen arm lines are in docs/tower.md."}};
    return reference;
}

}  // namespace padsim::format
