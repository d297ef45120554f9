#pragma once
// The scenario streams the host hands to module callbacks: a vessel's block
// lines to read, a list of lines to write, kept in the world that hands
// them out. A FILEHANDLE is valid while its stream object lives; a handle
// used after that is a warning.

#include <cstdint>
#include <string>
#include <vector>

#include "StandardLines.h"
#include "World.h"

namespace sim {

class ReadStream {
public:
    ReadStream(World& world, std::vector<std::string> lines);
    ~ReadStream();
    ReadStream(const ReadStream&) = delete;
    ReadStream& operator=(const ReadStream&) = delete;
    FILEHANDLE handle() const;

private:
    World& world_;
    std::uint64_t id_;
};

class WriteStream {
public:
    explicit WriteStream(World& world);
    ~WriteStream();
    WriteStream(const WriteStream&) = delete;
    WriteStream& operator=(const WriteStream&) = delete;
    FILEHANDLE handle() const;
    const std::vector<std::string>& lines() const;

private:
    World& world_;
    std::uint64_t id_;
};

// While a vessel's block is loaded, ParseScenarioLine collects its standard
// lines; the host applies them when the load callback has returned.
void BeginStandardState(World& world, std::uint64_t vesselId);
StandardState EndStandardState(World& world, std::uint64_t vesselId);

// The vessel's standard lines as SaveDefaultState writes them (indented).
std::vector<std::string> DefaultStateLines(const World& world, const Vessel& vessel);

}  // namespace sim
