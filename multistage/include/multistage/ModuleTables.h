#pragma once
// The module-wide tables every launcher of the process shares, the particle
// streams and the exhaust textures the configuration reader fills, made
// empty again: when the last launcher of a world goes (they hold texture
// handles of the world that gave them), and wherever a file is to be read
// as the first launcher of a world reads it.

namespace multistage {

void ForgetModuleTables();

}  // namespace multistage
