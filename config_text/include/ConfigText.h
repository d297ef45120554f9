#pragma once
// Text conversions that the launcher and spacecraft configuration readers
// share, so both read a value the same way.
//
// A number that reads as NaN or infinite is taken as 0: such a value would
// otherwise poison a whole flight, and the check command reports it.

#include <cstddef>

#include "OrbiterTypes.h"

namespace config_text {

// The longest leading decimal number (optional sign, digits, point, exponent),
// leading blanks skipped; 0 when there is none or it is not finite.
double ParseNumber(const char* text);

// The leading decimal integer (optional sign), leading blanks skipped; 0 when
// there is none. Values beyond int are clamped to its range.
int ParseInteger(const char* text);

// "(x,y,z)": blanks allowed before each number, not before a comma; the
// closing parenthesis may be missing. Unless all three numbers are read the
// vector is (0,0,0). Returns whether all three were read.
bool ParseVector(const char* text, VECTOR3& vector);

// "(a,b)" with the same rules; unless both are read, both are 0.
bool ParsePair(const char* text, double& first, double& second);

// The host folder as a prefix: the program path cut after its last separator
// ('\' or '/'), the separator kept; empty without any separator. Written into
// folder (always terminated); returns its length.
std::size_t HostFolderPrefix(char* folder, std::size_t folderSize);

// Copies text into a fixed field, cut to fit and always terminated.
void CopyField(char* field, std::size_t fieldSize, const char* text);

}  // namespace config_text
