// The spacecraft's configuration file, from the spacecraft reader's key tables.

#include "format/ConfigReferences.h"

namespace padsim::format {

// Works like LauncherReference(), with the keys taken from the checker's description of the
// format, but it adds no limits and no topics. What has no key of its own, such as the rule for
// finding the file, is told in the introduction.
FormatReference SpacecraftReference() {
    FormatReference reference;
    reference.name = "spacecraft";
    reference.title = "Spacecraft configuration file (spacecraft)";
    reference.introduction =
        "A spacecraft is a vessel of a class whose class file says `Module = spacecraft`. It finds its file "
        "by its own name: the vessel `DemoSat` reads `Config\\Spacecraft\\DemoSat.ini` below the host folder, "
        "and a vessel without a file of its name reads its class's (the second payload released as `DemoSat` is "
        "renamed `DemoSat_2` and, of class `DemoSat`, reads `DemoSat.ini` too). Positions are "
        "in the vessel's frame, in metres. The sections follow in the order the spacecraft reads them (`FOCUS` "
        "of `[CONFIG]` is read after the payloads). Keys of the vessel in flight: J releases the next payload, "
        "P deploys the parachute and P again drops it, and each `ANIM_SEQ_n` runs on its `KEY`.\n\n" +
        IniRules();
    // Sections and keys appear as SpacecraftFormat() gives them, so a new key is added there and
    // not here.
    reference.sections = ConfigSections(check::SpacecraftFormat());
    return reference;
}

}  // namespace padsim::format
