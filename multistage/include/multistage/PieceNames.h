#pragma once
// The names the launcher gives what it releases. A separated stage, interstage
// piece or payload takes its record's name whole; the boosters of a group and
// the pieces of a fairing share one base name and are told apart by number.

#include "multistage/LauncherRecords.h"

namespace multistage {

// The mesh and vessel name "<baseName>_j" of piece j of a group, cut to
// NameSize.
void PieceName(char (&name)[NameSize], const char* baseName, int j);

}  // namespace multistage
