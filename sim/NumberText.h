#pragma once
// Numbers as the engine writes them into scenarios and messages.

#include <string>

namespace sim {

// The shortest text that reads back as exactly the same double.
std::string ExactNumber(double value);
// At most `digits` significant digits, for values converted on the way
// (degrees): the last bits of a conversion would otherwise change the text
// at every save.
std::string RoundedNumber(double value, int digits);

}  // namespace sim
