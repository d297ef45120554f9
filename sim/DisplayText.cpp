/*
 * Turns text of uncertain encoding into valid UTF-8, for a single string or for a whole JSON
 * value. Well-formed UTF-8 sequences pass unchanged, and a byte that starts none is read as one
 * Windows-1252 character and encoded anew, so one string may mix both. The JSON functions walk
 * arrays and objects recursively and use the same sequence check to decide whether a string or key
 * needs converting.
 */
#include "DisplayText.h"

#include <cstdint>
#include <utility>

namespace sim {
namespace {

// The characters of Windows-1252 bytes 0x80 to 0x9F; the undefined ones as
// their C1 control characters.
constexpr char32_t windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Has no four-byte form, so c must stay below 0x10000; the callers' values end at 0x2122. For
// example 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The length of the well-formed UTF-8 sequence at the start of text, 0 when
// there is none (a stray continuation byte, an overlong form, a surrogate,
// a code point past U+10FFFF, a cut sequence).
std::size_t Utf8SequenceLength(std::string_view text) {
    // Goes through uint8_t because a plain char may be signed, and 0x80 and up would then compare
    // as negative. The text must not be empty, since byte 0 is read at once.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
    } else {
        // Leads 0x80 to 0xC1 and 0xF5 to 0xFF begin no valid sequence.
        return 0;
    }
    // Must come before the reads below, which would run past the end of a cut sequence.
    if (text.size() < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

bool IsUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = Utf8SequenceLength(text);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

}  // namespace

std::string DisplayText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t length = Utf8SequenceLength(bytes);
        if (length > 0) {
            out.append(bytes.substr(0, length));
            bytes.remove_prefix(length);
            continue;
        }
        const auto b = static_cast<std::uint8_t>(bytes.front());
        // Bytes below 0x80 were taken above as sequences of length 1, so the index stays within 0
        // to 31. From 0xA0 up Windows-1252 equals the code point: a lone 0xE9 becomes U+00E9,
        // written C3 A9.
        AppendUtf8(out, b < 0xA0 ? windows1252High[b - 0x80] : static_cast<char32_t>(b));
        bytes.remove_prefix(1);
    }
    return out;
}

namespace {

template <typename Json>
void MakeAnyDisplayable(Json& value) {
    if (value.is_string()) {
        std::string& text = value.template get_ref<std::string&>();
        if (!IsUtf8(text)) text = DisplayText(text);
    } else if (value.is_array()) {
        for (auto& element : value) MakeAnyDisplayable(element);
    } else if (value.is_object()) {
        bool keysValid = true;
        for (auto& [key, element] : value.items()) {
            MakeAnyDisplayable(element);
            keysValid = keysValid && IsUtf8(key);
        }
        // A key cannot be changed in place, so the object is rebuilt only when some key needs it.
        // The elements are already converted by then and are just moved; of two keys that convert
        // to the same text, the later element remains.
        if (keysValid) return;
        Json converted = Json::object();
        for (auto& [key, element] : value.items()) converted[DisplayText(key)] = std::move(element);
        value = std::move(converted);
    }
}

}  // namespace

void MakeDisplayable(nlohmann::json& value) { MakeAnyDisplayable(value); }
void MakeDisplayable(nlohmann::ordered_json& value) { MakeAnyDisplayable(value); }

nlohmann::json Displayable(nlohmann::json value) {
    MakeDisplayable(value);
    return value;
}

}  // namespace sim
