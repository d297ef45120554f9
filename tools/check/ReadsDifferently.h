#pragma once
// What the simulator reads otherwise than the file looks: a section given
// twice (Windows reads only the first copy, so every key of a later one is
// lost), a header without its ']' (no header at all: the lines below it stay
// in the section above), and lines ended by a carriage return alone (each
// one a line to Windows, one long line to many editors).

#include "check/Finding.h"
#include "padsim/ProfileFile.h"

namespace padsim::check {

Findings ReadsDifferently(const sim::ProfileDocument& document);

}  // namespace padsim::check
