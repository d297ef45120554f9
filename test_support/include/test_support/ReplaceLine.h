#pragma once
// A scenario or guidance text with one line changed, for a test that spoils
// a saved file: the first line starting (after blanks) with keyword becomes
// "  " + replacement, or goes when replacement is empty. A keyword that
// starts no line fails the test.

#include <string>

namespace test_support {

std::string ReplaceLine(const std::string& text, const std::string& keyword, const std::string& replacement);

}  // namespace test_support
