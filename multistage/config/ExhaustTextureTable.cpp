/*
 * Keeps one exhaust texture table, built on the first call.
 */
#include "multistage/ExhaustTextureTable.h"

namespace multistage {

ExhaustTextureTable& ModuleExhaustTextures() {
    static ExhaustTextureTable table;
    return table;
}

}  // namespace multistage
