// padsim format KIND: the reference of a file format, from the tables that
// drive its reader.

#include <memory>

#include <CLI/CLI.hpp>

#include "CommandRegistry.h"
#include "format/FormatReference.h"

namespace padsim {

namespace {

struct FormatOptions {
    std::string kind;
    bool json = false;
};

// Looks the reference up by name and writes it to the command's output, as JSON or Markdown. An
// unknown name writes only to the error stream and returns 1; Format_test.cpp compares that
// message word for word.
int PrintFormat(const FormatOptions& o, CommandIo& io) {
    format::FormatReference reference;
    if (!format::FindReference(o.kind, reference)) {
        std::string names;
        for (const std::string& name : format::FormatNames()) names += (names.empty() ? "" : ", ") + name;
        io.err << "padsim format: " << o.kind << ": expected one of " << names << "\n";
        return 1;
    }
    if (o.json)
        io.out << format::ReferenceJson(reference).dump(2) << "\n";
    else
        io.out << format::ReferenceMarkdown(reference);
    return 0;
}

// A namespace-scope object: its construction at program start is what registers the command, so
// nothing in this file calls it.
const CommandRegistration registration{Command{
    "format", "Print the reference of a file format: every section and key with its kind, unit, default and meaning",
    [](CLI::App& app) -> std::function<int(CommandIo&)> {
        // CLI11 keeps references to these fields and fills them when it parses, after this
        // function has returned. The shared pointer captured by the returned callable keeps them
        // alive until then.
        auto o = std::make_shared<FormatOptions>();
        app.add_option("KIND", o->kind, "launcher, guidance, spacecraft, tower or scenario")->required();
        app.add_flag("--json", o->json, "One record per key: section, key, kind, unit, default, meaning");
        return [o](CommandIo& io) { return PrintFormat(*o, io); };
    }}};

}  // namespace
}  // namespace padsim
