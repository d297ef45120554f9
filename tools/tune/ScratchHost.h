#pragma once
// A host folder in which one file reads differently: every entry of the
// user's host folder linked in, except the folders on the way to the
// guidance file, which are made, and the guidance file itself, written
// with the candidate's text. The launcher opens its guidance file below
// the host folder, so a flight in this folder flies the candidate while the
// user's file stays untouched; nothing of the engine or the module is told.

#include <string>

namespace padsim::tune {

// guidanceFile is an existing file below hostFolder (both absolute). false
// with a message when the file lies outside the host folder or the scratch
// folder cannot be made.
bool MakeScratchHost(const std::string& hostFolder, const std::string& guidanceFile, const std::string& scratchFolder,
                     const std::string& guidanceText, std::string& error);

// Whether the guidance file lies below the host folder, so that a scratch
// host can stand in for it.
bool GuidanceBelowHost(const std::string& hostFolder, const std::string& guidanceFile);

}  // namespace padsim::tune
