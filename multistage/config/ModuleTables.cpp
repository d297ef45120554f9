#include "multistage/ModuleTables.h"

#include "multistage/ExhaustTextureTable.h"
#include "multistage/StreamTable.h"

namespace multistage {

void ForgetModuleTables() {
    ModuleStreams() = StreamTable{};
    ModuleExhaustTextures() = ExhaustTextureTable{};
}

}  // namespace multistage
