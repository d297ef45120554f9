// The guidance file, from the guidance reader's command table.

#include "format/FormatReference.h"
#include "format/GuidanceUnderDispersion.h"
#include "multistage/GuidanceCommands.h"

namespace padsim::format {

using multistage::GuidanceArgument;
using multistage::GuidanceCommands;
using multistage::GuidanceCommandSpec;

namespace {

// Writes a command the way a user types it after the equals sign, with argument names in place of
// values: three arguments named a, b and c give word(a,b,c), and a command with none gives word().
// GuidanceReference uses it for the usage text in the command rows and for the headings of the
// argument sections, so the two cannot drift apart.
std::string Syntax(const GuidanceCommandSpec& command) {
    std::string text = std::string(command.word) + "(";
    // The comma goes before every name but the first, so no trailing comma has to be removed, and
    // with an argumentCount of 0 the loop leaves just the brackets. Converting the name to
    // std::string gives + a string operand, since the conditional yields a plain character
    // pointer.
    for (int i = 0; i < command.argumentCount; ++i) text += (i > 0 ? "," : "") + std::string(command.arguments[i].name);
    return text + ")";
}

}  // namespace

// Builds a new reference on each call, in two ways. The command and argument tables are generated
// from GuidanceCommands, so a change to that table shows up here by itself. The introduction and
// the topics are written by hand, so a new or changed command also means reading through them, for
// instance the example file and the list of lasting programmes.
FormatReference GuidanceReference() {
    FormatReference reference;
    reference.name = "guidance";
    reference.title = "Guidance file (multistage autopilot)";
    // Adjacent literals are joined with nothing between them, so each line break in the Markdown
    // must be written as \n, and a blank line as \n\n. The example's code fence depends on those
    // breaks.
    reference.introduction =
        "The guidance file is what the launcher's autopilot flies. The launcher's scenario block names it with "
        "`GUIDANCE_FILE`; it is read when the pilot presses P (`padsim run --key 1:P`), not before. Each line "
        "holds one timed command, `time=command(arguments)`, for example:\n\n"
        "```\n0=engine(0,100,3)\n6=roll(5,1.53,90,85,-1)\n20=pitch(85,40,100)\n120=target(300)\n"
        "200=fairing()\n580=jettison()\n```\n\n"
        "`padsim check FILE` tells a guidance file by its content and shows, line by line, what the launcher "
        "will make of it.";
    SectionReference commands;
    commands.name = "Commands";
    // Goes with the rows below, which leave the string between unit and meaning empty; the
    // argument sections set it likewise.
    commands.emptyDefaultIsText = false;
    commands.about = "Times are in seconds of guidance time (below); arguments are decimal numbers.";
    for (const GuidanceCommandSpec& command : GuidanceCommands) {
        // The third value puts the argument count in words, with the singular handled apart: 0
        // gives "no arguments", 1 gives "1 argument", 3 gives "3 arguments". The unit stays empty
        // because the row describes a whole command; units appear per argument in the sections
        // that follow.
        commands.keys.push_back({commands.name, command.word,
                                 command.argumentCount == 0   ? std::string("no arguments")
                                 : command.argumentCount == 1 ? std::string("1 argument")
                                                              : std::to_string(command.argumentCount) + " arguments",
                                 "", "", "`time=" + Syntax(command) + "`: " + command.meaning});
    }
    // The rows must be complete before this move, as commands is not to be read afterwards. Adding
    // it here puts the summary of commands ahead of the argument sections.
    reference.sections.push_back(std::move(commands));
    // A second pass over the same table, so the argument sections come out in the same order as
    // the rows of the summary.
    for (const GuidanceCommandSpec& command : GuidanceCommands) {
        // A command without arguments would get a heading over an empty table; its row in the
        // summary already says all there is.
        if (command.argumentCount == 0) continue;
        SectionReference section;
        section.name = Syntax(command);
        section.emptyDefaultIsText = false;
        section.about = "The arguments of `" + std::string(command.word) + "`, in order.";
        for (int i = 0; i < command.argumentCount; ++i) {
            const GuidanceArgument& argument = command.arguments[i];
            // Rows keep the table's order, which matters because arguments are told apart by
            // position and the names never appear in a guidance file. The first value is the bare
            // command word, whereas the section's own name is the full syntax.
            section.keys.push_back({command.word, argument.name, argument.integer ? "integer" : "number", argument.unit,
                                    "", argument.meaning});
        }
        reference.sections.push_back(std::move(section));
    }
    // Hand-written rules whose examples can be traced. In pitch(85,60 100) the first argument ends
    // at the comma; the second finds no further comma and keeps 85; the third runs to the bracket
    // as "60 100" and is read as 60, giving pitch(85,85,60). In the heading example, 43.9 + 180 =
    // 223.9. For the cut-off, 300 km above a 6378 km sphere is 6678 km from the centre, or 307 km
    // above 6371 km. Change the inputs and the results together.
    reference.topics = {
        {"Rules of the file",
         "- One command a line, `time=command(arguments)`, with nothing else on the line: no blanks around the "
         "command word, no comments. Lines end with a newline (a `\\r` before it is dropped).\n"
         "- Reading stops at the first empty line: every line after it is never read.\n"
         "- The command word is compared exactly, letter case included: `Pitch` and `PITCH` are not `pitch`.\n"
         "- A line without `=`, or with nothing after it, is skipped.\n"
         "- The time is read as a number up to the first character that cannot continue it: `2O=` (letter O) is "
         "read as 2, `x=` as 0.\n"
         "- A line whose word is not a command (a typing error, a missing `(`) still takes its turn in the list "
         "and does nothing.\n"
         "- Each argument ends at its separator, `,` after every argument but the last, `)` after the last. "
         "Where a separator is missing the argument keeps the text of the one before: `pitch(85,60 100)` is read "
         "as pitch(85,85,60), `engine(10,100)` as engine(10,10,100).\n"
         "- A line holds at most 255 characters and each field (time, word, argument) at most 15; the rest is "
         "dropped.\n"
         "- A file that yields no entry is not flown: P does nothing and may be pressed again."},
        {"Guidance time and running order",
         "Guidance time starts at the first entry's time when P is pressed: the first entry runs at once and "
         "every later one (its time - the first entry's time) seconds later. Entries run in file order, at most "
         "one per frame, each once its time has come: an entry listed after a later-timed one runs right after "
         "it, so times should not go backwards. The lasting programmes (`engine`, `roll`, `pitch`, `aoa`, "
         "`target`) go on after their entry until they end or another entry replaces them; `jettison` and "
         "`fairing` act once. The frame in which the last entry runs gives no throttle or attitude command."},
        {"Launch heading",
         "A launcher standing on its pad with the scenario line `HEADING h` reports the heading h + 180 deg. "
         "The roll programme's pitch-over at level N = -1 (as in every example) tilts it "
         "toward HEADING + 180; at N = 1 toward HEADING; then the programme turns it to H. For a launch along "
         "azimuth A write `roll(D,B,A,P,-1)` and `HEADING` A + 180 (mod 360): the demo, due east, has "
         "`HEADING 270` and H 90. With `HEADING` equal to A the pitch-over leans the stack away from A and the "
         "heading loop swings it round through 180 deg: the flight ends sub-orbital or off its plane. "
         "`padsim check SCENARIO` says where each pad's pitch-over tilts its launcher, the heading its roll "
         "programme turns it to and the inclination that reaches, and warns when the tilt is more than 90 deg "
         "off H.\n\n"
         "The inclination i reached from latitude φ follows cos i = cos φ sin β, β the inertial azimuth; the "
         "pad's eastward speed with the Earth's turn (465 m/s × cos φ) bends the flight eastward of H, so H is "
         "a little north of β for a north-easterly launch. Worked example: from Tanegashima (30.4 deg N) to the "
         "station's 51.6 deg, β = asin(cos 51.6 / cos 30.4) = 46.1 deg; the thrust's 7.4 km/s added to the pad's "
         "0.40 km/s eastward gives β when H is 43.9 deg. So `6=roll(5,1.53,43.9,85,-1)` with `HEADING 223.9`: "
         "check says \"reaches an inclination of about 51.6 deg\", and the demo launcher flown so reaches "
         "51.3 deg. No heading reaches less than φ (due east, H 90, gives i = φ); a pad south of the equator "
         "works alike with |φ|."},
        {"Cut-off",
         "After `target(X)` has run, the autopilot cuts the main engine as soon as the apoapsis is X km or more "
         "above a sphere of 6378 km (about the Earth's equatorial radius): every programme ends and the rotation "
         "is stopped. Every apoapsis padsim shows (check, run, report, tune) is above the mean surface, a sphere "
         "of 6371 km at every latitude, so `target(300)` cuts off at an apoapsis of 307 km in those figures; "
         "`padsim check` prints that figure for each target. A target armed before a stage lights ends the "
         "ascent there should the apoapsis pass it in the coast between stages: the cut-off fires on the dead "
         "engine and the next stage burns unsteered; `padsim check SCENARIO` notes such a target and `padsim "
         "run` warns when it happens. A `target` of 0 or less stands for 35736 km. An X below the apoapsis the "
         "launcher already "
         "has cuts the engine at once; the launcher then coasts. Entries after the cut-off still run, so a "
         "`jettison()` later releases the payload."},
        {"Guidance that holds under dispersion", GuidanceUnderDispersionText()},
    };
    return reference;
}

}  // namespace padsim::format
