#include "multistage/PieceNames.h"

#include <cstdio>

namespace multistage {

void PieceName(char (&name)[NameSize], const char* baseName, int j) {
    // Cut like every name field; the length is of no further use.
    const int written = std::snprintf(name, sizeof(name), "%s_%d", baseName, j);
    (void)written;
}

}  // namespace multistage
