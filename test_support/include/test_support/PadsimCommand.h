#pragma once
// padsim's command line run in the test's own process, as main() runs it,
// with what it printed kept. Header-only: only the tests that link the
// command's library (tools/) include it.

#include <sstream>
#include <string>
#include <vector>

#include "CommandRegistry.h"

namespace test_support {

struct PadsimResult {
    int status = 0;  // the exit status padsim would end with
    std::string out, err;
};

inline PadsimResult Padsim(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    const int status = padsim::RunPadsim(arguments, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace test_support
