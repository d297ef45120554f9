/*
 * Copies the file through stream-buffer iterators, which skip no whitespace; a failed open yields
 * an empty string.
 */
#include "test_support/ReadFile.h"

#include <fstream>
#include <iterator>

namespace test_support {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace test_support
