#pragma once
// Stand-ins for the platform calls the modules make: profile (INI) reading,
// the program path and file access with the simulator's Windows paths.
//
// Profile rules, those of Windows' own functions (padsim's engine states
// them in full in sim/include/padsim/ProfileFile.h; docs/platform.md lists
// where it answers otherwise): section and key names match without regard
// to case; the value loses its surrounding blanks and one pair of
// surrounding quotes; a missing file, section or key gives the default; a
// key present with an empty value gives the empty text; the first of
// duplicate keys wins, and only the first section of a name is read; a line
// ends at CR LF, LF or CR; "[name" without ']' is no header; lines whose
// first non-blank character is ';' are comments; the result is cut to the
// buffer and always terminated. Files are parsed once and answered from
// memory until they change on disk.

#include <cstdint>
#include <cstdio>

typedef void* HMODULE;

#if defined(_WIN32)
// On Windows the modules call the system's own functions (kernel32), with
// the same arguments and results: C linkage, and DWORD a 32-bit unsigned.
#define PADSIM_PLATFORM_CALL extern "C" __declspec(dllimport)
#else
#define PADSIM_PLATFORM_CALL
#endif

// Returns the number of characters copied, without the terminator. The
// default loses its trailing spaces.
// With a null section (Windows' enumeration form) the key and default are
// not used: the buffer receives the name of every section header, in file
// order, each ended by a NUL and the whole list by one more; the count
// includes the names' NULs but not the last one. A null key lists the
// section's keys so. A list that does not fit, or fits exactly, is cut inside
// its last name, ended by two NULs and answered as bufferSize - 2: a count of
// bufferSize - 2 may be a cut list. No file, or no section, gives the empty
// list and 0; a key list with nothing to list gives the default instead.
PADSIM_PLATFORM_CALL std::uint32_t GetPrivateProfileStringA(const char* section, const char* key,
                                                            const char* defaultText, char* buffer,
                                                            std::uint32_t bufferSize, const char* fileName);
// The value's leading integer (optional sign; "0x" hexadecimal, "0o" octal,
// "0b" binary, else decimal; wrapping modulo 2^32), the default when the key
// is missing or its value empty, 0 when the value holds no number.
PADSIM_PLATFORM_CALL unsigned int GetPrivateProfileIntA(const char* section, const char* key, int defaultValue,
                                                        const char* fileName);

// The full path of the host program, inside the host folder (the folder that
// holds Config/, Meshes/ and Scenarios/). With module null, the program itself.
PADSIM_PLATFORM_CALL std::uint32_t GetModuleFileNameA(HMODULE module, char* buffer, std::uint32_t bufferSize);

// Opens a file named by a simulator path: '\' is a separator like '/', and
// where the exact name is missing each path component is matched without
// regard to case. Returns null when the file cannot be opened.
#if defined(_WIN32)
// Windows opens a simulator path as it is.
inline std::FILE* PlatformOpenFile(const char* path, const char* mode) { return std::fopen(path, mode); }
#else
std::FILE* PlatformOpenFile(const char* path, const char* mode);
#endif
