#pragma once
// A spacecraft's exhaust families (EX_MAIN_n, EX_HOVER_n, EX_RETRO_n,
// EX_ATT_n) end only at a section whose OFF key is empty: OFF defaults to
// a position, so without that ending section the reader goes on through
// the absent numbers to the family's limit, each one a flame of size 0 at
// the origin (an attitude family declares its thrusters with them). Check
// warns of a family the file gives sections of and never ends, at the line
// where it should end.

#include "check/Finding.h"
#include "padsim/ProfileFile.h"

namespace padsim::check {

Findings ExhaustFamilyFindings(const sim::ProfileDocument& document);

}  // namespace padsim::check
