#pragma once
// padsim dispersion merge: the lines of several run files (the shards of
// one dispersion) as one file in run order, merged as they stream: one line
// of each file is held at a time.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace padsim::dispersion {

// Writes the merged lines to output (whole or not at all) and hands each
// to onLine. false with one message "file:line: ..." for a line that is not
// a run's, runs out of order in a file, a run in two files, files of
// different dispersions (which: scenario, seed, setup or set of runs) or a
// run outside its set; and naming the runs when runs of the set are in none
// of the files (a shard left out, a shard cut short).
bool MergeRunFiles(const std::vector<std::string>& inputs, const std::string& output,
                   const std::function<void(const nlohmann::json& line)>& onLine, std::string& error);

}  // namespace padsim::dispersion
