#include "CommandRegistry.h"

#include <algorithm>

#include <CLI/CLI.hpp>

#include "DisplayStream.h"

namespace padsim {

std::vector<Command>& Commands() {
    // Built on the first call, so registrations from static objects in other files work whatever
    // order those are initialised in.
    static std::vector<Command> commands;
    return commands;
}

int RunPadsim(const std::vector<std::string>& arguments, std::ostream& rawOut, std::ostream& rawErr) {
    // Every message UTF-8, whatever bytes of a file it quotes.
    DisplayStream out(rawOut), err(rawErr);
    CLI::App app{"padsim: a headless host for the vessel modules", "padsim"};
    app.set_version_flag("--version", std::string("padsim ") + PADSIM_VERSION);
    app.require_subcommand(1);
    std::vector<std::pair<CLI::App*, std::function<int(CommandIo&)>>> runners;
    auto& commands = Commands();
    std::sort(commands.begin(), commands.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
    // A command line that starts with a command's name can reach no other
    // command's options: those commands are offered by name alone, which
    // spares every start the declaration of all the others' options (a
    // fifth of a bare start's instructions). Any other start (padsim
    // --help, a misspelt command) declares them all.
    const bool named = !arguments.empty() && std::any_of(commands.begin(), commands.end(),
                                                         [&](const Command& c) { return c.name == arguments.front(); });
    for (const auto& command : commands) {
        CLI::App* sub = app.add_subcommand(command.name, command.description);
        if (named && command.name != arguments.front()) continue;
        runners.emplace_back(sub, command.setup(*sub));
    }
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForVersion& e) {
        out << e.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) {  // --help, of padsim or of one command
            for (auto& [sub, runner] : runners) {
                if (sub->parsed()) {
                    // A command's usage line names the program before it.
                    std::string help = sub->help();
                    const std::string usage = "Usage: ";
                    if (const auto at = help.find(usage + sub->get_name()); at != std::string::npos) {
                        help.insert(at + usage.size(), app.get_name() + " ");
                    }
                    out << help;
                    return 0;
                }
            }
            out << app.help();
            return 0;
        }
        err << "padsim: " << e.what() << "\n";
        return 1;
    }
    CommandIo io{out, err};
    for (auto& [sub, runner] : runners) {
        if (!sub->parsed()) continue;
        try {
            return runner(io);
        } catch (const std::exception& e) {
            err << "padsim: " << e.what() << "\n";
            return 1;
        }
    }
    err << "padsim: no command given\n";
    return 1;
}

}  // namespace padsim
