// SPDX-License-Identifier: MIT
#include "tools/scaffle_pack/commands.h"

#include <optional>
#include <ostream>

#include "tools/scaffle_pack/pack_build.h"
#include "tools/scaffle_pack/pack_check.h"
#include "tools/scaffle_pack/pack_files.h"
#include "tools/scaffle_pack/pack_list.h"

namespace {

constexpr const char* kExitCodes =
    "Exit status:\n"
    "  0  all went well (check: nothing wrong)\n"
    "  1  input refused, errors found, or a file could not be read or written\n"
    "  2  wrong usage, for example a missing argument\n"
    "  3  check only: warnings, but no error\n";

constexpr const char* kOverallHelp =
    "Usage: scaffle-pack COMMAND ARGUMENTS...\n"
    "Makes and inspects the phrase packs of Scaffle 95: the category file sfcat.sfc and the\n"
    "phrase files it names, in the game's program directory.\n"
    "\n"
    "Commands:\n"
    "  build SOURCE_DIR PROGRAM_DIR  make the data files from plain-text sources\n"
    "  check PROGRAM_DIR             check the data files as the game will read them\n"
    "  list PROGRAM_DIR [CATEGORY]   print the phrases as text, one a line\n"
    "\n"
    "Run \"scaffle-pack COMMAND --help\" for the details of a command, \"scaffle-pack\n"
    "--version\" for the version.\n"
    "\n";

constexpr const char* kBuildHelp =
    "Usage: scaffle-pack build SOURCE_DIR PROGRAM_DIR\n"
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
    "\"On\". Each file is replaced whole, and the category file last.\n"
    "\n"
    "Nothing is written when any of these is found; each is reported as FILE:LINE: problem:\n"
    "  - a phrase over 100 bytes in Windows-1252, a character Windows-1252 cannot hold, a tab\n"
    "  - an unknown category name, or a name over 30 bytes\n"
    "  - a phrase file name that is unsafe (absolute, a drive, a \"..\" step, not plain ASCII,\n"
    "    a character Windows forbids, the category file itself) or over 60 bytes\n"
    "  - a phrase that repeats, in capitals, another of its category\n"
    "  - a missing or empty phrase source\n"
    "  - more than 32767 records in one file\n"
    "\n";

constexpr const char* kCheckHelp =
    "Usage: scaffle-pack check PROGRAM_DIR\n"
    "Checks sfcat.sfc and the phrase files in PROGRAM_DIR as the game will read them, and\n"
    "prints a summary line per category: its records and its phrases. Reads only.\n"
    "\n"
    "Errors (the game would fail or never show something):\n"
    "  - a file that is missing, empty, not a whole number of records (190 bytes for the\n"
    "    category file, 100 for a phrase file), or over 32767 records\n"
    "  - an unknown category name\n"
    "  - an unsafe phrase file name, or a phrase file that leads out of PROGRAM_DIR\n"
    "  - a blank phrase\n"
    "Warnings (the game runs, but players may notice):\n"
    "  - a phrase without any letter A to Z (nothing to guess)\n"
    "  - a phrase over 60 characters, or a word over 18 characters: too long for the board\n"
    "  - a phrase that repeats, in capitals, another of its category\n"
    "  - a control character, or a byte that Windows-1252 leaves undefined\n"
    "  - a sound setting other than \"On\", \"Off\" or blank (it reads as Off)\n"
    "  - one of the five categories carried by no record\n"
    "Each is reported as FILE: record N: error: problem (or warning:).\n"
    "\n";

constexpr const char* kListHelp =
    "Usage: scaffle-pack list PROGRAM_DIR [CATEGORY]\n"
    "Prints the phrases of PROGRAM_DIR as UTF-8 text, one a line, in record order: the\n"
    "category records in turn, and for each the phrases of its phrase file. With CATEGORY,\n"
    "only the records of that category, named as in the file: \"Person\", \"Thing\",\n"
    "\"Place\", \"Movies\" or \"T.V. Shows\". Reads only.\n"
    "\n";

bool IsHelp(const std::string& arg) {
    return arg == "--help" || arg == "-h";
}

int Usage(std::ostream& err, const std::string& problem, const std::string& command) {
    err << "scaffle-pack: " << problem << "; run \"scaffle-pack " << command
        << (command.empty() ? "" : " ") << "--help\" for how to use it\n";
    return kExitUsage;
}

void Report(const std::vector<Finding>& findings, bool labelled, std::ostream& err) {
    for (const auto& finding : findings)
        err << "scaffle-pack: " << FormatFinding(finding, labelled) << "\n";
}

std::string Plural(long count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

int Build(const std::string& sourceDir, const std::string& programDir, std::ostream& out,
          std::ostream& err) {
    const BuildOutcome outcome = BuildPack(sourceDir, programDir);
    Report(outcome.findings, false, err);
    if (!outcome.findings.empty()) {
        const long refusals = static_cast<long>(outcome.findings.size());
        err << "scaffle-pack: " << Plural(refusals, "problem", "problems")
            << " found; nothing was written\n";
        return kExitProblems;
    }
    long phrases = 0;
    for (const auto& file : outcome.plan.phraseFiles)
        phrases += static_cast<long>(file.phrases.size());
    out << "Wrote " << DataPaths(TidyDirectory(programDir)).CategoryFile() << " ("
        << Plural(static_cast<long>(outcome.plan.categories.size()), "record", "records")
        << ", sounds " << outcome.soundSetting << (outcome.settingKept ? ", kept" : "") << ") and "
        << Plural(static_cast<long>(outcome.plan.phraseFiles.size()), "phrase file", "phrase files")
        << " (" << Plural(phrases, "phrase", "phrases") << ")\n";
    return kExitOk;
}

int Check(const std::string& programDir, std::ostream& out, std::ostream& err) {
    const CheckReport report = CheckPack(programDir);
    Report(report.findings, true, err);
    long phrases = 0;
    for (const auto& summary : report.summaries) {
        out << summary.name << ": " << Plural(summary.records, "record", "records") << ", "
            << Plural(summary.phrases, "phrase", "phrases") << "\n";
        phrases += summary.phrases;
    }
    const long errors = CountErrors(report.findings);
    const long warnings = CountWarnings(report.findings);
    out << TidyDirectory(programDir) << ": " << Plural(phrases, "phrase", "phrases") << "; ";
    if (errors == 0 && warnings == 0) {
        out << "no problem found\n";
        return kExitOk;
    }
    out << Plural(errors, "error", "errors") << ", " << Plural(warnings, "warning", "warnings")
        << "\n";
    return errors > 0 ? kExitProblems : kExitWarnings;
}

int List(const std::string& programDir, const std::optional<std::string>& category,
         std::ostream& out, std::ostream& err) {
    const ListResult result = ListPack(programDir, category);
    for (const auto& phrase : result.phrases)
        out << phrase << "\n";
    Report(result.findings, false, err);
    return result.findings.empty() ? kExitOk : kExitProblems;
}

}  // namespace

int RunScafflePack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty())
        return Usage(err, "no command given", "");
    const std::string& command = args[0];
    if (IsHelp(command) || command == "help") {
        if (args.size() >= 2 && (args[1] == "build" || args[1] == "check" || args[1] == "list"))
            return RunScafflePack({args[1], "--help"}, out, err);
        out << kOverallHelp << kExitCodes;
        return kExitOk;
    }
    const char* help = command == "build"   ? kBuildHelp
                       : command == "check" ? kCheckHelp
                       : command == "list"  ? kListHelp
                                            : nullptr;
    if (!help)
        return Usage(err, "unknown command \"" + command + "\"", "");

    std::vector<std::string> operands;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (IsHelp(args[i])) {
            out << help << kExitCodes;
            return kExitOk;
        }
        if (args[i].size() > 1 && args[i].front() == '-')
            return Usage(err, "unknown option \"" + args[i] + "\"", command);
        operands.push_back(args[i]);
    }
    for (const auto& operand : operands) {
        if (operand.empty())
            return Usage(err, "an argument is empty", command);
    }

    if (command == "build") {
        if (operands.size() != 2)
            return Usage(err, "build needs SOURCE_DIR and PROGRAM_DIR", command);
        return Build(operands[0], operands[1], out, err);
    }
    if (command == "check") {
        if (operands.size() != 1)
            return Usage(err, "check needs PROGRAM_DIR and nothing else", command);
        return Check(operands[0], out, err);
    }
    if (operands.empty() || operands.size() > 2)
        return Usage(err, "list needs PROGRAM_DIR and at most one CATEGORY", command);
    return List(operands[0], operands.size() == 2 ? std::optional(operands[1]) : std::nullopt, out,
                err);
}
