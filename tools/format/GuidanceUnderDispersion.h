#pragma once
// The guidance reference's section on files that hold under dispersion:
// what padsim dispersion and tune --ensemble found on the demo launcher,
// kept apart from the language's own rules because it is measured, and
// measured again when the flight model changes.

namespace padsim::format {

const char* GuidanceUnderDispersionText();

}  // namespace padsim::format
