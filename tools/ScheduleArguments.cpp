/*
 * Turns the texts of timed command-line arguments into scheduled keys, throttle levels and focus
 * changes. The three argument parsers cut the text at its first colon through SplitTime, which
 * reads the time with ParseNumberText, and then check the rest by their own rule. On failure they
 * fill the error with the option and its expected form. The target may be partly filled by then,
 * so use it only when the parser returned true.
 */
#include "ScheduleArguments.h"

#include <charconv>
#include <cmath>

namespace padsim {

namespace {

// "T:rest" with T a time of 0 s or more.
bool SplitTime(const std::string& text, double& time, std::string& rest) {
    // The first colon counts: "1:a:b" gives time 1 and rest "a:b".
    const auto colon = text.find(':');
    if (colon == std::string::npos) return false;
    if (!ParseNumberText(text.substr(0, colon), time) || time < 0) return false;
    rest = text.substr(colon + 1);
    return true;
}

}  // namespace

bool ParseNumberText(const std::string& text, double& value) {
    const char* begin = text.data();
    // from_chars takes no leading plus sign, so it is skipped by hand.
    if (!text.empty() && text.front() == '+') ++begin;
    auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
    // The end must be reached, so "3s" fails. "1e999" fails through ec, and "inf", which
    // from_chars accepts, through isfinite.
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

bool ParseKeyArgument(const std::string& text, sim::ScheduledKey& key, std::string& error) {
    std::string name;
    if (!SplitTime(text, key.time, name) || !sim::ParseKeyName(name, key.scanCode, key.modifiers)) {
        error = "--key " + text +
                ": expected TIME:KEY with TIME in s (0 or more) and KEY one of A-Z, 0-9, KP0-KP9, SPACE, "
                "optionally after modifiers joined by '+' (shift, rshift, ctrl, rctrl, alt, ralt), e.g. 3:shift+J";
        return false;
    }
    // The label keeps the key as typed, modifiers included, such as "shift+J".
    key.label = name;
    return true;
}

bool ParseThrottleArgument(const std::string& text, sim::ScheduledThrottle& throttle, std::string& error) {
    std::string level;
    if (!SplitTime(text, throttle.time, level) || !ParseNumberText(level, throttle.level) || throttle.level < 0 ||
        throttle.level > 1) {
        error = "--throttle " + text + ": expected TIME:LEVEL with TIME in s (0 or more) and LEVEL from 0 to 1";
        return false;
    }
    return true;
}

// A vessel name holds no ':', so a leading number and ':' is a time.
bool ParseFocusArgument(const std::string& text, sim::ScheduledFocus& focus, std::string& error) {
    std::string name;
    // "Demo" means time 0 and "2:Demo" means 2 s. ":Demo" is an error, because its time is empty.
    if (text.find(':') == std::string::npos) {
        focus.time = 0;
        name = text;
    } else if (!SplitTime(text, focus.time, name)) {
        error = "--focus " + text + ": expected NAME or TIME:NAME with TIME in s (0 or more)";
        return false;
    }
    if (name.empty()) {
        error = "--focus " + text + ": expected a vessel name";
        return false;
    }
    focus.vessel = name;
    return true;
}

}  // namespace padsim
