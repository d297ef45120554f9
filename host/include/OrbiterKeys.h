/*
 * Gives key codes one numbering that serves both as the key value in buffered key callbacks and as
 * the index into the held-key array of direct ones. The modifier tests all go through KEYDOWN, so
 * the held bit is decoded in one place. Nothing is stored here: each answer reflects the array
 * passed in.
 */
#pragma once
// Keyboard scan codes and the key-state array: one byte per scan code,
// bit 7 set while the key is held.

constexpr int OAPI_KEY_ESCAPE = 0x01;
constexpr int OAPI_KEY_1 = 0x02;
constexpr int OAPI_KEY_2 = 0x03;
constexpr int OAPI_KEY_3 = 0x04;
constexpr int OAPI_KEY_4 = 0x05;
constexpr int OAPI_KEY_5 = 0x06;
constexpr int OAPI_KEY_6 = 0x07;
constexpr int OAPI_KEY_7 = 0x08;
constexpr int OAPI_KEY_8 = 0x09;
constexpr int OAPI_KEY_9 = 0x0A;
// Zero follows 9, so code minus 1 gives the digit for 1 to 9 only; here it would give 10.
constexpr int OAPI_KEY_0 = 0x0B;
// Letter codes follow the keyboard rows, not the alphabet, so a letter cannot be computed from its
// distance to A.
constexpr int OAPI_KEY_Q = 0x10;
constexpr int OAPI_KEY_W = 0x11;
constexpr int OAPI_KEY_E = 0x12;
constexpr int OAPI_KEY_R = 0x13;
constexpr int OAPI_KEY_T = 0x14;
constexpr int OAPI_KEY_Y = 0x15;
constexpr int OAPI_KEY_U = 0x16;
constexpr int OAPI_KEY_I = 0x17;
constexpr int OAPI_KEY_O = 0x18;
constexpr int OAPI_KEY_P = 0x19;
constexpr int OAPI_KEY_LCONTROL = 0x1D;
constexpr int OAPI_KEY_A = 0x1E;
constexpr int OAPI_KEY_S = 0x1F;
constexpr int OAPI_KEY_D = 0x20;
constexpr int OAPI_KEY_F = 0x21;
constexpr int OAPI_KEY_G = 0x22;
constexpr int OAPI_KEY_H = 0x23;
constexpr int OAPI_KEY_J = 0x24;
constexpr int OAPI_KEY_K = 0x25;
constexpr int OAPI_KEY_L = 0x26;
constexpr int OAPI_KEY_LSHIFT = 0x2A;
constexpr int OAPI_KEY_Z = 0x2C;
constexpr int OAPI_KEY_X = 0x2D;
constexpr int OAPI_KEY_C = 0x2E;
constexpr int OAPI_KEY_V = 0x2F;
constexpr int OAPI_KEY_B = 0x30;
constexpr int OAPI_KEY_N = 0x31;
constexpr int OAPI_KEY_M = 0x32;
constexpr int OAPI_KEY_RSHIFT = 0x36;
constexpr int OAPI_KEY_LALT = 0x38;
constexpr int OAPI_KEY_SPACE = 0x39;
constexpr int OAPI_KEY_NUMPAD7 = 0x47;
constexpr int OAPI_KEY_NUMPAD8 = 0x48;
constexpr int OAPI_KEY_NUMPAD9 = 0x49;
constexpr int OAPI_KEY_NUMPAD4 = 0x4B;
constexpr int OAPI_KEY_NUMPAD5 = 0x4C;
constexpr int OAPI_KEY_NUMPAD6 = 0x4D;
constexpr int OAPI_KEY_NUMPAD1 = 0x4F;
constexpr int OAPI_KEY_NUMPAD2 = 0x50;
constexpr int OAPI_KEY_NUMPAD3 = 0x51;
constexpr int OAPI_KEY_NUMPAD0 = 0x52;
// The right-hand Control and Alt codes are the left-hand ones plus 0x80: 0x1D becomes 0x9D.
constexpr int OAPI_KEY_RCONTROL = 0x9D;
constexpr int OAPI_KEY_RALT = 0xB8;

constexpr int KEY_STATE_SIZE = 256;

// Other bits are ignored: 0x81 reads as held, 0x01 as up. Neither argument is checked, so keyState
// must be non-null and scanCode within 0 to KEY_STATE_SIZE - 1.
inline bool KEYDOWN(const char* keyState, int scanCode) {
    return (static_cast<unsigned char>(keyState[scanCode]) & 0x80) != 0;
}
inline bool KEYMOD_LSHIFT(const char* k) { return KEYDOWN(k, OAPI_KEY_LSHIFT); }
inline bool KEYMOD_RSHIFT(const char* k) { return KEYDOWN(k, OAPI_KEY_RSHIFT); }
// True for either side or both; other modifiers may be held too.
inline bool KEYMOD_SHIFT(const char* k) { return KEYMOD_LSHIFT(k) || KEYMOD_RSHIFT(k); }
inline bool KEYMOD_LCONTROL(const char* k) { return KEYDOWN(k, OAPI_KEY_LCONTROL); }
inline bool KEYMOD_RCONTROL(const char* k) { return KEYDOWN(k, OAPI_KEY_RCONTROL); }
inline bool KEYMOD_CONTROL(const char* k) { return KEYMOD_LCONTROL(k) || KEYMOD_RCONTROL(k); }
inline bool KEYMOD_LALT(const char* k) { return KEYDOWN(k, OAPI_KEY_LALT); }
inline bool KEYMOD_RALT(const char* k) { return KEYDOWN(k, OAPI_KEY_RALT); }
inline bool KEYMOD_ALT(const char* k) { return KEYMOD_LALT(k) || KEYMOD_RALT(k); }
