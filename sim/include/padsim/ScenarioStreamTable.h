#pragma once
// What a world keeps of the scenario streams it handed out: the lines of
// each open stream, by its number, and the standard lines collected for
// each vessel whose block is being loaded.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "StandardLines.h"

namespace sim {

struct StreamRecord {
    bool writing = false;
    std::vector<std::string> lines;
    std::size_t next = 0;
    std::string current;  // the line handed out last; the module may edit it
};

struct ScenarioStreamTable {
    std::map<std::uint64_t, StreamRecord> streams;  // by stream number
    std::uint64_t nextStreamNumber = 1;
    std::map<std::uint64_t, StandardState> pendingStates;  // by vessel id
};

}  // namespace sim
