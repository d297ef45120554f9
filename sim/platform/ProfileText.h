#pragma once
// A profile file saved as UTF-16 (Notepad's "Unicode"), read as Windows'
// ANSI profile functions read it: in the Windows-1252 code page.

#include <string>
#include <string_view>

namespace sim {

// When text starts with a UTF-16 byte order mark (little or big endian),
// writes the text after it into out in Windows-1252, a character that code
// page lacks as '?', and returns true; otherwise leaves out alone.
bool DecodeUtf16Profile(std::string_view text, std::string& out);

}  // namespace sim
