#pragma once
// A whole file as it is on disk, byte for byte; empty when it cannot be
// read (the test's comparison then says what was missing).

#include <string>

namespace test_support {

std::string ReadFile(const std::string& path);

}  // namespace test_support
