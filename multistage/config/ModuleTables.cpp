/*
 * Holds the module's one stream table and one exhaust texture table, each built on its getter's
 * first call and kept until ForgetModuleTables empties both. The two built-in streams come from
 * one shared builder, so only the values passed to it differ.
 */
#include "multistage/ModuleTables.h"

namespace multistage {

StreamTable& ModuleStreams() {
    static StreamTable table;
    return table;
}

namespace {

// The two built-in streams differ in their look; both follow the engine's
// level by its square root and thin out with the air pressure.
PARTICLESTREAMSPEC BuiltInStream(double srcsize, double srcrate, double srcspread, double lifetime, double growthrate,
                                 double atmslowdown, PARTICLESTREAMSPEC::LTYPE ltype) {
    // No texture is set. The level range 0 to 0.5 reaches full strength at half throttle: level
    // 0.125 gives sqrt(0.125 / 0.5) = 0.5.
    return PARTICLESTREAMSPEC{0,
                              srcsize,
                              srcrate,
                              150,
                              srcspread,
                              lifetime,
                              growthrate,
                              atmslowdown,
                              ltype,
                              PARTICLESTREAMSPEC::LVL_PSQRT,
                              0,
                              0.5,
                              PARTICLESTREAMSPEC::ATM_PLOG,
                              1e-6,
                              0.1,
                              nullptr};
}

}  // namespace

PARTICLESTREAMSPEC BuiltInContrail() { return BuiltInStream(8, 5, 0.3, 8, 4, 3, PARTICLESTREAMSPEC::DIFFUSE); }

PARTICLESTREAMSPEC BuiltInExhaust() { return BuiltInStream(4, 20, 0.1, 0.3, 12, 2, PARTICLESTREAMSPEC::EMISSIVE); }

ExhaustTextureTable& ModuleExhaustTextures() {
    static ExhaustTextureTable table;
    return table;
}

void ForgetModuleTables() {
    // Emptied in place, so references from the getters stay valid.
    ModuleStreams() = StreamTable{};
    ModuleExhaustTextures() = ExhaustTextureTable{};
}

}  // namespace multistage
