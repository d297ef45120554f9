/*
 * Converts a telemetry sample to a text line of eight tab-separated numbers and back. The writer
 * and the parser each list the fields themselves, so both lists must keep the same order.
 */
#include "multistage/TelemetryLine.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace multistage {

bool WriteTelemetryLine(std::FILE* file, const TelemetrySample& s) {
    if (file == nullptr) return false;
    const double values[] = {s.flightTime, s.altitude, s.verticalSpeed, s.horizontalSpeed,
                             s.longitude,  s.latitude, s.mass,          s.thrust};
    // Each value as printf's %lf writes it: std::to_chars with a precision
    // gives the same characters, at a fraction of printf's cost. The
    // longest, -DBL_MAX, takes 317 characters.
    char line[8 * 320];
    char* at = line;
    for (std::size_t i = 0; i < 8; ++i) {
        // The limit leaves one byte for the separator stored after the number.
        const auto [end, ec] = std::to_chars(at, line + sizeof line - 1, values[i], std::chars_format::fixed, 6);
        if (ec != std::errc()) return false;
        at = end;
        *at++ = i < 7 ? '\t' : '\n';
    }
    const std::size_t length = static_cast<std::size_t>(at - line);
    // True means the stream took the whole line; it may still sit in its buffer until a flush.
    return std::fwrite(line, 1, length, file) == length;
}

// Expects the line without its newline, which would fail the eighth number. On false, fields
// before the bad one are already overwritten.
bool ParseTelemetryLine(const char* text, TelemetrySample& sample) {
    if (text == nullptr) return false;
    double* fields[] = {&sample.flightTime, &sample.altitude, &sample.verticalSpeed, &sample.horizontalSpeed,
                        &sample.longitude,  &sample.latitude, &sample.mass,          &sample.thrust};
    const char* begin = text;
    const char* end = text + std::strlen(text);
    if (end != begin && end[-1] == '\r') --end;
    for (std::size_t i = 0; i < 8; ++i) {
        const char* stop = static_cast<const char*>(std::memchr(begin, '\t', static_cast<std::size_t>(end - begin)));
        // Exactly seven tabs pass: with six, field 6 finds none; with eight, field 7 still finds
        // one.
        if ((i < 7) == (stop == nullptr)) return false;
        if (stop == nullptr) stop = end;
        const char* number = begin;
        // std::from_chars accepts no leading plus sign.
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
