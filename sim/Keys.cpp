// Key names of padsim's --key option.

#include <array>
#include <string_view>

#include "CaseInsensitive.h"
#include "OrbiterKeys.h"
#include "Simulation.h"

namespace sim {

namespace {

// The name views a string literal, which lasts for the whole run, so the tables can be constexpr
// and hold no copies.
struct NamedKey {
    std::string_view name;
    int scanCode;
};

// The size is spelled out by hand: too many entries do not compile, but too few leave trailing
// ones with an empty name and code 0.
constexpr std::array<NamedKey, 26> letters{{
    {"A", OAPI_KEY_A}, {"B", OAPI_KEY_B}, {"C", OAPI_KEY_C}, {"D", OAPI_KEY_D}, {"E", OAPI_KEY_E}, {"F", OAPI_KEY_F},
    {"G", OAPI_KEY_G}, {"H", OAPI_KEY_H}, {"I", OAPI_KEY_I}, {"J", OAPI_KEY_J}, {"K", OAPI_KEY_K}, {"L", OAPI_KEY_L},
    {"M", OAPI_KEY_M}, {"N", OAPI_KEY_N}, {"O", OAPI_KEY_O}, {"P", OAPI_KEY_P}, {"Q", OAPI_KEY_Q}, {"R", OAPI_KEY_R},
    {"S", OAPI_KEY_S}, {"T", OAPI_KEY_T}, {"U", OAPI_KEY_U}, {"V", OAPI_KEY_V}, {"W", OAPI_KEY_W}, {"X", OAPI_KEY_X},
    {"Y", OAPI_KEY_Y}, {"Z", OAPI_KEY_Z},
}};

constexpr std::array<NamedKey, 21> others{{
    {"0", OAPI_KEY_0},         {"1", OAPI_KEY_1},         {"2", OAPI_KEY_2},         {"3", OAPI_KEY_3},
    {"4", OAPI_KEY_4},         {"5", OAPI_KEY_5},         {"6", OAPI_KEY_6},         {"7", OAPI_KEY_7},
    {"8", OAPI_KEY_8},         {"9", OAPI_KEY_9},         {"KP0", OAPI_KEY_NUMPAD0}, {"KP1", OAPI_KEY_NUMPAD1},
    {"KP2", OAPI_KEY_NUMPAD2}, {"KP3", OAPI_KEY_NUMPAD3}, {"KP4", OAPI_KEY_NUMPAD4}, {"KP5", OAPI_KEY_NUMPAD5},
    {"KP6", OAPI_KEY_NUMPAD6}, {"KP7", OAPI_KEY_NUMPAD7}, {"KP8", OAPI_KEY_NUMPAD8}, {"KP9", OAPI_KEY_NUMPAD9},
    {"SPACE", OAPI_KEY_SPACE},
}};

// Looked up only for the parts before a '+', so a modifier cannot be the key itself and "J+shift"
// is refused.
constexpr std::array<NamedKey, 6> modifierKeys{{
    {"shift", OAPI_KEY_LSHIFT},
    {"rshift", OAPI_KEY_RSHIFT},
    {"ctrl", OAPI_KEY_LCONTROL},
    {"rctrl", OAPI_KEY_RCONTROL},
    {"alt", OAPI_KEY_LALT},
    {"ralt", OAPI_KEY_RALT},
}};

// Returns the code of the first entry whose name matches, or -1 for none; callers test for a
// negative result, so no table may hold a negative code.
template <std::size_t N>
int Lookup(const std::array<NamedKey, N>& table, std::string_view name) {
    for (const auto& k : table) {
        if (EqualIgnoringCase(k.name, name)) return k.scanCode;
    }
    return -1;
}

}  // namespace

// Both outputs are written only once the whole text has parsed; on false they keep what the caller
// had in them.
bool ParseKeyName(const std::string& text, int& scanCode, std::vector<int>& modifiers) {
    std::vector<int> held;
    std::string_view rest = text;
    // Each turn cuts one modifier off the front. For "shift+J" the '+' is at 5, "shift" is looked
    // up and "J" is left for the key tables.
    for (auto plus = rest.find('+'); plus != std::string_view::npos; plus = rest.find('+')) {
        const int modifier = Lookup(modifierKeys, rest.substr(0, plus));
        if (modifier < 0) return false;
        held.push_back(modifier);
        // Drops the '+' as well; left in place, it would be found again at 0 with an empty name
        // before it.
        rest.remove_prefix(plus + 1);
    }
    int code = Lookup(letters, rest);
    if (code < 0) code = Lookup(others, rest);
    // A text ending in '+' leaves nothing here, which is no key name, so "shift+" is refused like
    // an unknown key.
    if (code < 0) return false;
    scanCode = code;
    // Modifiers keep the order they were written in, and one written twice is listed twice.
    modifiers = std::move(held);
    return true;
}

}  // namespace sim
