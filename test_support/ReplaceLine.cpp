/*
 * Rebuilds the text line by line, ending every line kept with a newline even if the last had none.
 */
#include "test_support/ReplaceLine.h"

#include <gtest/gtest.h>

#include <sstream>

namespace test_support {

std::string ReplaceLine(const std::string& text, const std::string& keyword, const std::string& replacement) {
    std::istringstream in(text);
    std::string out, line;
    bool done = false;
    while (std::getline(in, line)) {
        const auto first = line.find_first_not_of(' ');
        // Only a prefix is compared, so POS also matches a line starting with POSITION; later
        // matches are copied unchanged.
        if (!done && first != std::string::npos && line.compare(first, keyword.size(), keyword) == 0) {
            done = true;
            if (!replacement.empty()) out += "  " + replacement + "\n";
            continue;
        }
        out += line + "\n";
    }
    EXPECT_TRUE(done) << keyword;
    return out;
}

}  // namespace test_support
