#include "ProfileText.h"

#include <cstdint>

namespace sim {
namespace {

// The characters of Windows-1252's bytes 0x80 to 0x9F; 0 where the byte is
// undefined. The other bytes are the Unicode characters of their value.
constexpr char16_t kHighControls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char Windows1252(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] != 0 && kHighControls[i] == c) return static_cast<char>(0x80 + i);
    }
    return '?';
}

}  // namespace

bool DecodeUtf16Profile(std::string_view text, std::string& out) {
    if (text.size() < 2) return false;
    const auto first = static_cast<unsigned char>(text[0]);
    const auto second = static_cast<unsigned char>(text[1]);
    const bool little = first == 0xFF && second == 0xFE;
    const bool big = first == 0xFE && second == 0xFF;
    if (!little && !big) return false;
    out.clear();
    out.reserve(text.size() / 2);
    for (std::size_t i = 2; i + 1 < text.size(); i += 2) {
        const auto a = static_cast<unsigned char>(text[i]);
        const auto b = static_cast<unsigned char>(text[i + 1]);
        const auto unit = static_cast<char16_t>(little ? a | b << 8 : a << 8 | b);
        // A surrogate pair is one character, outside the code page.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < text.size()) {
            out += '?';
            i += 2;
            continue;
        }
        out += Windows1252(unit);
    }
    return true;
}

}  // namespace sim
