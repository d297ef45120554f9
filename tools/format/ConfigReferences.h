#pragma once
// The sections and keys of an INI format (launcher, spacecraft) as reference
// sections, from the format check walks.

#include <vector>

#include "check/ConfigFormat.h"
#include "format/FormatReference.h"

namespace padsim::format {

std::vector<SectionReference> ConfigSections(const check::ConfigFormat& format);

// How an INI file is read: sections, keys, letter case, the value kinds.
std::string IniRules();

}  // namespace padsim::format
