#pragma once
// Text for people and machines: what padsim writes as JSON, HTML, SVG or a
// summary is UTF-8 whatever bytes the files held. The simulator's files come
// from Windows and are often Windows-1252 (a vessel named "Fusée" in one
// byte per letter), so bytes that are not UTF-8 are read as Windows-1252.
// Only what is shown is converted: the names the modules and the scenarios
// use stay byte-exact, and a saved scenario keeps them as they were.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sim {

// Valid UTF-8 sequences as they stand; every other byte as the character
// Windows-1252 gives it (the five bytes it leaves undefined as the control
// characters of the same number, as Windows reads them), so text that is
// UTF-8 already is unchanged and nothing is lost.
std::string DisplayText(std::string_view bytes);

// Every string and object key of value through DisplayText, so that dump()
// cannot fail on the bytes of a name.
void MakeDisplayable(nlohmann::json& value);
void MakeDisplayable(nlohmann::ordered_json& value);  // keeping the keys' order
nlohmann::json Displayable(nlohmann::json value);

}  // namespace sim
