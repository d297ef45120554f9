/*
 * Formats doubles with std::to_chars for exact text and with the %g of snprintf for rounded text;
 * both write a negative zero as a plain 0.
 */
#include "NumberText.h"

#include <charconv>
#include <cstdio>

namespace sim {

std::string ExactNumber(double value) {
    if (value == 0) return "0";  // no "-0"
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

std::string RoundedNumber(double value, int digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    std::string text(buffer);
    if (text == "-0") text = "0";
    return text;
}

}  // namespace sim
