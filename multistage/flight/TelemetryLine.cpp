#include "multistage/TelemetryLine.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace multistage {

namespace {

// A product of a significand and a million needs 73 bits.
__extension__ typedef unsigned __int128 Wide;

// Below it a value's millionths fit 63 bits.
constexpr double handWrittenLimit = 9e12;

// The value with six decimals as printf's %lf writes it, from `at`, up to
// `last`; the end written, or nullptr when it does not fit. A line's values
// are most of what the launcher writes: below handWrittenLimit the
// millionths are worked out exactly from the double's binary form, m × 2^e
// (m × 10^6 shifted right by -e, the bits shifted out rounding it, ties to
// even, as printf and to_chars round) and the digits written by hand, at a
// fraction of to_chars' cost with a precision; to_chars writes the rest
// (and the values that are not finite) as printf would.
char* WriteSixDecimals(char* at, char* last, double value) {
    const double magnitude = std::fabs(value);
    if (!(magnitude < handWrittenLimit)) {
        const auto [end, ec] = std::to_chars(at, last, value, std::chars_format::fixed, 6);
        return ec == std::errc() ? end : nullptr;
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t m = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int e = (biased == 0 ? 1 : biased) - 1075;
    const Wide scaled = static_cast<Wide>(m) * 1000000u;
    std::uint64_t millionths = 0;
    if (e >= 0) {
        millionths = static_cast<std::uint64_t>(scaled << e);
    } else if (e > -74) {
        // From 74 bits down the half of the last kept one exceeds the
        // product, and the value rounds to 0.
        const unsigned shift = static_cast<unsigned>(-e);
        const Wide whole = scaled >> shift;
        const Wide rest = scaled - (whole << shift);
        const Wide half = static_cast<Wide>(1) << (shift - 1);
        millionths = static_cast<std::uint64_t>(whole);
        if (rest > half || (rest == half && (millionths & 1) != 0)) ++millionths;
    }
    // Sign, up to 13 digits, the point and six decimals.
    if (last - at < 21) return nullptr;
    char digits[24];
    char* first = digits + sizeof digits;
    std::uint64_t rest = millionths;
    for (int i = 0; i < 6; ++i, rest /= 10) *--first = static_cast<char>('0' + rest % 10);
    *--first = '.';
    do {
        *--first = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    // printf keeps the sign of a value that rounds to 0, and of -0.
    if (std::signbit(value)) *--first = '-';
    const std::size_t length = static_cast<std::size_t>(digits + sizeof digits - first);
    std::memcpy(at, first, length);
    return at + length;
}

}  // namespace

bool WriteTelemetryLine(std::FILE* file, const TelemetrySample& s) {
    if (file == nullptr) return false;
    const double values[] = {s.flightTime, s.altitude, s.verticalSpeed, s.horizontalSpeed,
                             s.longitude,  s.latitude, s.mass,          s.thrust};
    // Each value as printf's %lf writes it. The longest, -DBL_MAX, takes
    // 317 characters.
    char line[8 * 320];
    char* at = line;
    for (std::size_t i = 0; i < 8; ++i) {
        at = WriteSixDecimals(at, line + sizeof line - 1, values[i]);
        if (at == nullptr) return false;
        *at++ = i < 7 ? '\t' : '\n';
    }
    const std::size_t length = static_cast<std::size_t>(at - line);
    return std::fwrite(line, 1, length, file) == length;
}

bool ParseTelemetryLine(const char* text, TelemetrySample& sample) {
    if (text == nullptr) return false;
    double* fields[] = {&sample.flightTime, &sample.altitude, &sample.verticalSpeed, &sample.horizontalSpeed,
                        &sample.longitude,  &sample.latitude, &sample.mass,          &sample.thrust};
    const char* begin = text;
    const char* end = text + std::strlen(text);
    if (end != begin && end[-1] == '\r') --end;
    for (std::size_t i = 0; i < 8; ++i) {
        const char* stop = static_cast<const char*>(std::memchr(begin, '\t', static_cast<std::size_t>(end - begin)));
        if ((i < 7) == (stop == nullptr)) return false;
        if (stop == nullptr) stop = end;
        const char* number = begin;
        if (number != stop && *number == '+') ++number;
        double value = 0;
        const auto [last, ec] = std::from_chars(number, stop, value);
        if (number == stop || ec != std::errc() || last != stop || !std::isfinite(value)) return false;
        *fields[i] = value;
        begin = stop + 1;
    }
    return true;
}

}  // namespace multistage
