/*
 * Turns configuration text into numbers, vectors and fixed fields on top of the C library's
 * parsers. Null text is accepted throughout and counts as empty. The vector and pair readers parse
 * into locals and write their outputs once, so a caller sees either the full value or zeros.
 */
#include "ConfigText.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Platform.h"

namespace config_text {

double ParseNumber(const char* text) {
    if (text == nullptr) return 0.0;
    const double value = std::strtod(text, nullptr);
    return std::isfinite(value) ? value : 0.0;
}

int ParseInteger(const char* text) {
    if (text == nullptr) return 0;
    errno = 0;
    const long value = std::strtol(text, nullptr, 10);
    // Matters where long is wider than int; strtol itself already saturates at the limits of long.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

bool ParseVector(const char* text, VECTOR3& vector) {
    double x = 0, y = 0, z = 0;
    // sscanf returns the number of conversions, so 3 means all were read. A missing parenthesis at
    // the end goes unnoticed because the format ends at the third number.
    if (text != nullptr && std::sscanf(text, "(%lf,%lf,%lf", &x, &y, &z) == 3 && std::isfinite(x) && std::isfinite(y) &&
        std::isfinite(z)) {
        vector = VECTOR3{x, y, z};
        return true;
    }
    vector = VECTOR3{0, 0, 0};
    return false;
}

bool ParsePair(const char* text, double& first, double& second) {
    double a = 0, b = 0;
    if (text != nullptr && std::sscanf(text, "(%lf,%lf", &a, &b) == 2 && std::isfinite(a) && std::isfinite(b)) {
        first = a;
        second = b;
        return true;
    }
    first = 0;
    second = 0;
    return false;
}

std::size_t HostFolderPrefix(char* folder, std::size_t folderSize) {
    if (folder == nullptr || folderSize == 0) return 0;
    char path[256] = {};
    // A null module asks for the path of the running program.
    GetModuleFileNameA(nullptr, path, sizeof(path));
    path[sizeof(path) - 1] = '\0';
    std::size_t cut = 0;
    for (std::size_t i = 0; path[i] != '\0'; ++i) {
        // The last separator wins: /opt/sim/run gives cut = 9, the length of /opt/sim/.
        if (path[i] == '\\' || path[i] == '/') cut = i + 1;
    }
    // Leaves room for the terminator; the returned length is then the shortened one.
    if (cut >= folderSize) cut = folderSize - 1;
    std::memcpy(folder, path, cut);
    folder[cut] = '\0';
    return cut;
}

void CopyField(char* field, std::size_t fieldSize, const char* text) {
    if (field == nullptr || fieldSize == 0) return;
    if (text == nullptr) text = "";
    std::size_t n = std::strlen(text);
    if (n >= fieldSize) n = fieldSize - 1;
    std::memcpy(field, text, n);
    field[n] = '\0';
}

}  // namespace config_text
