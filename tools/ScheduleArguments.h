#pragma once
// The timed arguments of padsim run: --key T:KEY, --throttle T:LEVEL and
// --focus [T:]NAME. Each parser gives false with a message saying what was
// expected.

#include <string>

#include "padsim/Simulation.h"

namespace padsim {

bool ParseKeyArgument(const std::string& text, sim::ScheduledKey& key, std::string& error);
bool ParseThrottleArgument(const std::string& text, sim::ScheduledThrottle& throttle, std::string& error);
bool ParseFocusArgument(const std::string& text, sim::ScheduledFocus& focus, std::string& error);

// A finite number, the whole text.
bool ParseNumberText(const std::string& text, double& value);

}  // namespace padsim
