// SPDX-License-Identifier: MIT
#include "tools/scaffle_pack/commands.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <optional>
#include <ostream>

#include "phrases/text_encoding.h"
#include "tools/scaffle_pack/pack_build.h"
#include "tools/scaffle_pack/pack_check.h"
#include "tools/scaffle_pack/pack_files.h"
#include "tools/scaffle_pack/pack_list.h"
#include "tools/scaffle_pack/pack_try.h"

namespace {

// Turns the arguments of scaffle-pack into one command run and an exit status. RunScafflePack
// answers help itself or looks the first word up in kCommands, whose row supplies the help text,
// the options and the function to run. ReadCommandLine fills a CommandLine from the remaining
// words, and the row's run function checks the number of operands before it hands them to Build,
// Check, List or TryPack. Build, Check and List print results to out and findings to err, then
// choose the status. Wrong usage ends in Usage with kExitUsage.
constexpr const char* kExitCodes =
    "Exit status:\n"
    "  0  all went well (check: nothing wrong)\n"
    "  1  input refused, errors found, a file could not be read or written, or (try) a limit\n"
    "     of the system is too small for the game\n"
    "  2  wrong usage, for example a missing argument\n"
    "  3  check only: warnings, but no error\n"
    "try ends with the game's own exit status once the game has started.\n";

// The same for the commands other than check, which never end with 3.
constexpr const char* kExitCodesWithoutWarnings =
    "Exit status:\n"
    "  0  all went well\n"
    "  1  input refused, errors found, or a file could not be read or written\n"
    "  2  wrong usage, for example a missing argument\n";

// Ends in an empty line, as the help of each command does, because the exit status text is printed
// straight after it and should stand as a paragraph of its own.
constexpr const char* kOverallHelp =
    "Usage: scaffle-pack COMMAND ARGUMENTS...\n"
    "Makes and inspects the phrase packs of Scaffle 95: the category file sfcat.sfc and the\n"
    "phrase files it names, in the game's program directory.\n"
    "\n"
    "Commands:\n"
    "  build [--strict] SOURCE_DIR PROGRAM_DIR  make the data files from plain-text sources\n"
    "  check DIR                     check a program directory as the game will read it, or\n"
    "                                a source folder as build will read it\n"
    "  list PROGRAM_DIR [CATEGORY]   print the phrases as text, one a line\n"
    "  try [--game PATH] [--keep DIR] SOURCE_DIR\n"
    "                                play a pack in a folder of its own, without touching\n"
    "                                the game's data\n"
    "\n"
    "Run \"scaffle-pack COMMAND --help\" for the details of a command, \"scaffle-pack\n"
    "--version\" for the version.\n"
    "\n";

// The widths and the record limit are plain numbers here, while the planning of a build takes them
// from CategoryRecord, PhraseRecord and kMostRecords. A change to those constants has to be
// repeated in this text.
constexpr const char* kBuildHelp =
    "Usage: scaffle-pack build [--strict] SOURCE_DIR PROGRAM_DIR\n"
    "Makes sfcat.sfc and the phrase files in PROGRAM_DIR (created when missing) from the\n"
    "plain-text sources in SOURCE_DIR.\n"
    "\n"
    "SOURCE_DIR holds:\n"
    "  categories.txt  one category record a line, in file order: \"Category name | file name\",\n"
    "                  for example \"T.V. Shows | tv.sfp\". The category is one of \"Person\",\n"
    "                  \"Thing\", \"Place\", \"Movies\", \"T.V. Shows\".\n"
    "  FILE.txt        for each phrase file FILE named there (tv.sfp.txt for tv.sfp): one\n"
    "                  phrase a line.\n"
    "Both are UTF-8 text. Blank lines and lines starting with \"#\" are skipped; spaces and tabs\n"
    "around an entry are ignored.\n"
    "\n"
    "The files are written in Windows-1252, in fixed records padded with spaces. When\n"
    "PROGRAM_DIR already holds a category file, its sound setting is kept; otherwise sounds are\n"
    "\"On\". Only sfcat.sfc and the phrase files it names are written: each is first written\n"
    "beside its place and only then, all at once, put in place, the category file last.\n"
    "\n"
    "Nothing is written when any of these is found; each is reported as\n"
    "FILE:LINE: error: problem (FILE:LINE:COLUMN for a character):\n"
    "  - a line that is not UTF-8, a character Windows-1252 cannot hold (every one of the\n"
    "    line, with its column and code point), a tab, a phrase over 100 bytes in Windows-1252\n"
    "  - an unknown category name, or a name over 30 bytes\n"
    "  - a phrase file name that is unsafe (absolute, a drive, a \"..\" step, not plain ASCII,\n"
    "    a character Windows forbids, a name Windows keeps for a device such as \"aux\" or\n"
    "    \"con.sfp\", the category file itself) or over 60 bytes\n"
    "  - a phrase file name that would replace one of the game's own files (its programs,\n"
    "    its wave files, README, LICENSE), a source, or a file in PROGRAM_DIR that is no\n"
    "    phrase file of its pack\n"
    "  - PROGRAM_DIR being SOURCE_DIR\n"
    "  - a phrase that repeats, in capitals, another of its category\n"
    "  - a missing or empty phrase source (with the name you may have meant)\n"
    "  - more than 32767 records in one file\n"
    "Warnings, the same as check gives but for a phrase that two categories hold, are\n"
    "reported as FILE:LINE: warning: problem; the files are still written unless --strict is\n"
    "given:\n"
    "  --strict  refuse the build when there is any warning (exit status 1)\n"
    "\n";

// Shown with kExitCodes, the text that includes status 3, since of Build, Check and List only
// Check returns kExitWarnings.
constexpr const char* kCheckHelp =
    "Usage: scaffle-pack check DIR\n"
    "When DIR holds categories.txt, checks the sources there as build reads them and names\n"
    "their lines (FILE:LINE: error: or warning:). Otherwise checks sfcat.sfc and the phrase\n"
    "files in the program directory DIR as the game will read them, and names their records\n"
    "(FILE: record N: error: or warning:). Either way, prints a summary line per category:\n"
    "its records and its phrases. Reads only.\n"
    "\n"
    "Errors (the game would fail or never show something): those of build for sources; for a\n"
    "program directory:\n"
    "  - a file that is missing, empty, not a whole number of records (190 bytes for the\n"
    "    category file, 100 for a phrase file), over 32767 records, or not a regular file\n"
    "  - an unknown category name\n"
    "  - an unsafe phrase file name, or a phrase file that leads out of PROGRAM_DIR\n"
    "  - a blank phrase\n"
    "Warnings (the game runs, but players may notice), the ones that matter in play first:\n"
    "  - a word too wide for the board, measured in the board's font as the board lays it out:\n"
    "    its last letters run past the board's right edge and cannot be seen\n"
    "  - a phrase over 60 characters: it crowds the board\n"
    "  - a phrase without any letter A to Z (nothing to guess)\n"
    "  - a phrase that repeats, in capitals, another of its category\n"
    "  - a control character, or a byte that Windows-1252 leaves undefined\n"
    "  - a sound setting other than \"On\", \"Off\" or blank (it reads as Off)\n"
    "  - one of the five categories carried by no record\n"
    "  - a phrase that two categories hold, in capitals, named at both lines (records), or\n"
    "    a phrase file that two categories share: the game plays such a phrase at most once\n"
    "    a game, under either (check only, not build)\n"
    "\n";

// The category names are spelled out by hand, so they have to follow any change to the category
// table.
constexpr const char* kListHelp =
    "Usage: scaffle-pack list PROGRAM_DIR [CATEGORY]\n"
    "Prints the phrases of PROGRAM_DIR as UTF-8 text, one a line, in record order: the\n"
    "category records in turn, and for each the phrases of its phrase file. With CATEGORY,\n"
    "only the records of that category, named as in the file: \"Person\", \"Thing\",\n"
    "\"Place\", \"Movies\" or \"T.V. Shows\". Reads only.\n"
    "\n";

// The limits are dealt with in main, before RunScafflePack is called, and not by a function here.
constexpr const char* kTryHelp =
    "Usage: scaffle-pack try [--game PATH] [--keep DIR] SOURCE_DIR\n"
    "Builds the pack of SOURCE_DIR into a new temporary folder, puts a copy of the game and\n"
    "its wave files beside it, starts the game there and waits for it to end; then removes\n"
    "the folder. The game's own folder and data are never written. A pack with errors is\n"
    "refused before anything starts; warnings are printed. So is a try under a limit on open\n"
    "files or on the stack too small for the game (status 1).\n"
    "\n"
    "  --game PATH  the game program to play with (its wave files are taken from its\n"
    "               folder); by default the scaffle95 beside scaffle-pack\n"
    "  --keep DIR   build into DIR instead, and leave it there afterwards\n"
    "\n"
    "The exit status is the game's own once it has started.\n"
    "\n";

// Only the first argument is tested this way. After a command name the parser recognises both
// spellings and sets CommandLine::help.
bool IsHelp(const std::string& arg) {
    return arg == "--help" || arg == "-h";
}

// Both strings can hold text straight from the command line, so they pass through
// PrintableFileName before they reach the terminal. An empty command drops the extra space: the
// hint reads "scaffle-pack --help", and with "build" it reads "scaffle-pack build --help".
int Usage(std::ostream& err, const std::string& problem, const std::string& command) {
    err << "scaffle-pack: " << PrintableFileName(problem) << "; run \"scaffle-pack "
        << PrintableFileName(command) << (command.empty() ? "" : " ")
        << "--help\" for how to use it\n";
    return kExitUsage;
}

// Build and Check mix errors with warnings and ask for labels; List does not, as any finding there
// counts as a failure.
void Report(const std::vector<Finding>& findings, bool labelled, std::ostream& err) {
    for (const auto& finding : findings)
        err << "scaffle-pack: " << FormatFinding(finding, labelled) << "\n";
}

// Only a count of exactly 1 takes the singular: 0 gives "0 errors", 1 gives "1 error".
std::string Plural(long count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// BuildPack does the work and this function words its outcome. The findings are printed before the
// outcome is looked at, so the warnings of a successful build are shown too.
int Build(const std::string& sourceDir, const std::string& programDir, bool strict,
          std::ostream& out, std::ostream& err) {
    const BuildOutcome outcome = BuildPack(sourceDir, programDir, BuildOptions{strict});
    Report(outcome.findings, true, err);
    // Of the three ways to fail, the partial replacement has to be tested first: it also leaves an
    // error finding, so the last branch would otherwise claim that nothing was written. With
    // nothing replaced and no error, only --strict can have stopped the build, as in "2 warnings
    // and --strict; nothing was written".
    if (!outcome.built) {
        const long errors = CountErrors(outcome.findings);
        const long warnings = CountWarnings(outcome.findings);
        if (!outcome.replaced.empty())
            err << "scaffle-pack: the build failed after it had replaced some files\n";
        else if (errors == 0)
            err << "scaffle-pack: " << Plural(warnings, "warning", "warnings")
                << " and --strict; nothing was written\n";
        else
            err << "scaffle-pack: " << Plural(errors, "error", "errors")
                << (warnings > 0 ? ", " + Plural(warnings, "warning", "warnings") : "")
                << "; nothing was written\n";
        return kExitProblems;
    }
    // The plan holds one entry per distinct phrase file, so a shared file is counted once: two
    // category records that name the same file of 40 phrases give 2 records, 1 phrase file and 40
    // phrases.
    long phrases = 0;
    for (const auto& file : outcome.plan.phraseFiles)
        phrases += static_cast<long>(file.phrases.size());
    out << "Wrote " << PrintableFileName(DataPaths(TidyDirectory(programDir)).CategoryFile())
        << " (" << Plural(static_cast<long>(outcome.plan.categories.size()), "record", "records")
        << ", sounds " << outcome.soundSetting << (outcome.settingKept ? ", kept" : "") << ") and "
        << Plural(static_cast<long>(outcome.plan.phraseFiles.size()), "phrase file", "phrase files")
        << " (" << Plural(phrases, "phrase", "phrases") << ")";
    // Warnings can remain here only without --strict. They are mentioned but leave the status at
    // kExitOk.
    const long warnings = CountWarnings(outcome.findings);
    if (warnings > 0)
        out << "; " << Plural(warnings, "warning", "warnings");
    out << "\n";
    return kExitOk;
}

// Findings go to err, the summaries and the closing total to out, so the two can be redirected
// apart.
int Check(const std::string& programDir, std::ostream& out, std::ostream& err) {
    const CheckReport report = CheckPack(programDir);
    Report(report.findings, true, err);
    long phrases = 0;
    // The total is added up from the same numbers that are printed, so the last line agrees with
    // the lines above it.
    for (const auto& summary : report.summaries) {
        out << summary.name << ": " << Plural(summary.records, "record", "records") << ", "
            << Plural(summary.phrases, "phrase", "phrases") << "\n";
        phrases += summary.phrases;
    }
    const long errors = CountErrors(report.findings);
    const long warnings = CountWarnings(report.findings);
    out << PrintableFileName(TidyDirectory(programDir)) << ": "
        << Plural(phrases, "phrase", "phrases") << "; ";
    if (errors == 0 && warnings == 0) {
        out << "no problem found\n";
        return kExitOk;
    }
    out << Plural(errors, "error", "errors") << ", " << Plural(warnings, "warning", "warnings")
        << "\n";
    // Errors outrank warnings: 1 error and 5 warnings give kExitProblems, no error and 5 warnings
    // give kExitWarnings.
    return errors > 0 ? kExitProblems : kExitWarnings;
}

// Phrases that ListPack returned are printed even when there are findings, so text on out does not
// by itself mean success; the status does.
int List(const std::string& programDir, const std::optional<std::string>& category,
         std::ostream& out, std::ostream& err) {
    const ListResult result = ListPack(programDir, category);
    for (const auto& phrase : result.phrases)
        out << phrase << "\n";
    Report(result.findings, false, err);
    // Severity is not looked at: a single finding of either kind gives kExitProblems.
    return result.findings.empty() ? kExitOk : kExitProblems;
}

// What a command line holds once it has been read.
struct CommandLine {
    bool help = false;
    // Bound to an option by build alone; it stays false for the other commands.
    bool strict = false;
    TryOptions tryOptions;
    // The positional arguments in the order given, without the command name. The parser takes any
    // number; the run function of the command decides how many are right.
    std::vector<std::string> operands;
};

// One row of the command table. The function pointers get their state through CommandLine, so the
// lambdas in kCommands must capture nothing, or they would not convert.
struct Command {
    const char* name;
    const char* help;
    const char* exitCodes;
    // The options besides --help, added to the parser with their places in line.
    void (*addOptions)(CLI::App&, CommandLine&);
    // Runs the command; nothing when its operands are wrong.
    std::optional<int> (*run)(const CommandLine&, std::ostream&, std::ostream&);
    // The problem that Usage reports when run returns nothing, which keeps a wrong operand count
    // apart from a command that ran and failed.
    const char* wrongOperands;
};

// The parser keeps a reference to value and writes it during the parse, so value must live until
// then. "--keep a --keep b" leaves "b"; under the library's default policy the repeat would be an
// error.
void ValueOption(CLI::App& app, const char* name, std::string& value) {
    // A later one wins, as with most tools; the value is taken whatever it looks like.
    app.add_option(name, value)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

// A row is all that lookup, parsing and the help of a command need. kOverallHelp lists the
// commands separately and has to be extended by hand.
const Command kCommands[] = {
    {"build", kBuildHelp, kExitCodesWithoutWarnings,
     [](CLI::App& app, CommandLine& line) {
         // Without this the library would accept "--strict=false" as a value for the flag. Now it
         // throws ArgumentMismatch, which ReadCommandLine reports as an unknown option.
         app.add_flag("--strict", line.strict)->disable_flag_override();
     },
     [](const CommandLine& line, std::ostream& out, std::ostream& err) -> std::optional<int> {
         if (line.operands.size() != 2)
             return std::nullopt;
         return Build(line.operands[0], line.operands[1], line.strict, out, err);
     },
     "build needs SOURCE_DIR and PROGRAM_DIR"},
    {"check", kCheckHelp, kExitCodes, [](CLI::App&, CommandLine&) {},
     [](const CommandLine& line, std::ostream& out, std::ostream& err) -> std::optional<int> {
         if (line.operands.size() != 1)
             return std::nullopt;
         return Check(line.operands[0], out, err);
     },
     "check needs one folder and nothing else"},
    {"list", kListHelp, kExitCodesWithoutWarnings, [](CLI::App&, CommandLine&) {},
     [](const CommandLine& line, std::ostream& out, std::ostream& err) -> std::optional<int> {
         const auto& operands = line.operands;
         // One and two operands are both right, as the category is optional. A name with a space,
         // such as T.V. Shows, must arrive as one argument: unquoted it makes three operands and
         // is refused.
         if (operands.empty() || operands.size() > 2)
             return std::nullopt;
         return List(operands[0], operands.size() == 2 ? std::optional(operands[1]) : std::nullopt,
                     out, err);
     },
     "list needs PROGRAM_DIR and at most one CATEGORY"},
    {"try", kTryHelp, kExitCodesWithoutWarnings,
     [](CLI::App& app, CommandLine& line) {
         ValueOption(app, "--game", line.tryOptions.game);
         ValueOption(app, "--keep", line.tryOptions.keep);
     },
     [](const CommandLine& line, std::ostream& out, std::ostream& err) -> std::optional<int> {
         if (line.operands.size() != 1)
             return std::nullopt;
         // The status of TryPack is passed on unchanged, so it need not be one of the kExit
         // values.
         return TryPack(line.operands[0], line.tryOptions, out, err);
     },
     "try needs SOURCE_DIR and nothing else"},
};

// Names match exactly, letter case included. The pointer refers to the static table, so it stays
// valid for the whole run.
const Command* FindCommand(const std::string& name) {
    for (const Command& command : kCommands) {
        if (name == command.name)
            return &command;
    }
    return nullptr;
}

// Tells --game and --keep from the rest: a flag expects at least 0 values, and "operands" is
// positional. An unknown name yields a null option and so false.
bool TakesValue(const CLI::App& app, const std::string& name) {
    const CLI::Option* option = app.get_option_no_throw(name);
    return option && option->nonpositional() && option->get_expected_min() > 0;
}

// Reads the arguments after the command into line; the problem, in the words of the usage
// message, when they are wrong.
std::optional<std::string> ReadCommandLine(const Command& command,
                                           const std::vector<std::string>& given,
                                           CommandLine& line) {
    CLI::App app;
    // Removes the parser's own help flag, which would end the parse with an exception. The flag
    // added next only sets line.help and leaves the printing to RunScafflePack.
    app.set_help_flag();
    app.add_flag("-h,--help", line.help)->disable_flag_override();
    command.addOptions(app, line);
    app.add_option("operands", line.operands);
    // Unknown options are collected for app.remaining() instead of ending the parse, so that they
    // can be reported below in the words of the usage message.
    app.allow_extras();
    // The parser reads "--keep=" as "--keep" and takes the next argument; it is an empty value.
    std::vector<std::string> args;
    // Turns false at the first "--" and stays so: what follows is operand text, and a "--keep="
    // there is passed on whole.
    bool options = true;
    for (const std::string& arg : given) {
        options = options && arg != "--";
        // For an empty argument size() - 1 wraps round to the largest value and substr returns an
        // empty string. The test of name below then keeps back() from being called on an empty
        // argument.
        const std::string name = arg.substr(0, arg.size() - 1);
        if (options && !name.empty() && arg.back() == '=' && TakesValue(app, name)) {
            // "--keep=" becomes "--keep" and "", so the argument after it is not swallowed as the
            // value. The empty value is refused once the parse is done.
            args.push_back(name);
            args.emplace_back();
        } else {
            args.push_back(arg);
        }
    }
    // The search for a flag that was given a value stops at the separator, since "--strict=x"
    // behind it is an operand.
    const auto end = std::find(args.begin(), args.end(), "--");
    // This overload of parse expects the arguments in reverse order and takes them from the back.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ArgumentMismatch&) {
        // Only the last argument can lack its value; otherwise a flag was given one.
        if (!args.empty() && TakesValue(app, args.back()))
            return args.back() + " needs a value";
        const auto given = std::find_if(args.begin(), end, [&](const std::string& arg) {
            return arg.find('=') != std::string::npos &&
                   app.get_option_no_throw(arg.substr(0, arg.find('=')));
        });
        return "unknown option \"" +
               (given == end ? std::string() : given->substr(0, given->find('='))) + "\"";
    }
    // Help wins over the unknown options and empty values tested below.
    if (line.help)
        return std::nullopt;
    // The separator itself can be left among the extras and is no mistake. An unknown "--foo=1" is
    // reported as "--foo".
    for (const std::string& extra : app.remaining()) {
        if (extra != "--")
            return "unknown option \"" + extra.substr(0, extra.find('=')) + "\"";
    }
    // The count passes over options that were not given, so only a value that was given and is
    // empty is refused.
    for (const CLI::Option* option : app.get_options()) {
        if (TakesValue(app, option->get_name()) && option->count() > 0 &&
            option->as<std::string>().empty())
            return option->get_name() + " needs a value";
    }
    // An empty operand, such as a quoted shell variable that is not set, is refused before it can
    // be taken for a folder.
    for (const auto& operand : line.operands) {
        if (operand.empty())
            return "an argument is empty";
    }
    return std::nullopt;
}

}  // namespace

int RunScafflePack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty())
        return Usage(err, "no command given", "");
    if (IsHelp(args[0]) || args[0] == "help") {
        // "help build" is run as "build --help". The recursion goes one level deep, because
        // args[1] is a known command and "help" is not one. An unknown name falls through to the
        // overall help.
        if (args.size() >= 2 && FindCommand(args[1]))
            return RunScafflePack({args[1], "--help"}, out, err);
        out << kOverallHelp << kExitCodes;
        return kExitOk;
    }
    const Command* command = FindCommand(args[0]);
    if (!command)
        return Usage(err, "unknown command \"" + args[0] + "\"", "");
    CommandLine line;
    // Nothing returned means success here, the reverse of run below, where it means wrong
    // operands.
    if (auto problem = ReadCommandLine(*command, {args.begin() + 1, args.end()}, line))
        return Usage(err, *problem, command->name);
    // Tested before run, so "build --help" prints its help although run would refuse the missing
    // operands.
    if (line.help) {
        out << command->help << command->exitCodes;
        return kExitOk;
    }
    // The optional is tested, not the number in it, so a status of 0 returns here as well.
    if (auto status = command->run(line, out, err))
        return *status;
    return Usage(err, command->wrongOperands, command->name);
}
