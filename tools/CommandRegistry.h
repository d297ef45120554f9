#pragma once
// padsim's subcommands. Each command lives in its own file and registers
// itself with a static CommandRegistration object; main() offers every
// registered command. The tools library is linked whole, so a new command
// file needs no edit elsewhere.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace padsim {

struct CommandIo {
    std::ostream& out;
    std::ostream& err;
};

// Declares the command's options on its subcommand and returns what runs it
// once the command line is parsed; the runner returns the exit status
// (0 success, 1 bad input) and never throws.
using CommandSetup = std::function<std::function<int(CommandIo&)>(CLI::App& command)>;

struct Command {
    std::string name;
    std::string description;
    CommandSetup setup;
};

std::vector<Command>& Commands();

struct CommandRegistration {
    explicit CommandRegistration(Command command) { Commands().push_back(std::move(command)); }
};

// Runs padsim with the arguments after the program name.
int RunPadsim(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace padsim
