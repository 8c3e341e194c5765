// SPDX-License-Identifier: MIT
#include "tools/scaffle_pack/commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <sstream>

#include "tests/support/data_files.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/pack_fixture.h"
#include "tests/tools/tool_run.h"

namespace {

using testing::HasSubstr;
using testing::StartsWith;

// Checks the command line of scaffle-pack: which exit status a call ends with and which text goes
// to which stream. RunInProcess calls RunScafflePack directly, with string streams in place of
// standard output and error, while RunTool starts the real program; both give a ToolRun, so the
// tests read either result the same way. The tables for check and for wrong usage run in process;
// building, listing, help and the version go through the program. In each table the name field
// becomes the end of the test's name.
ToolRun RunInProcess(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = RunScafflePack(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(ScafflePack, BuildThenListPrintsTheSourceAsUtf8) {
    TempDir source, program;
    WriteSources(source.Path(), FiveCategorySources());

    const ToolRun build = RunTool({"build", source.Path(), program.Path()});
    ASSERT_EQ(build.exitCode, 0) << build.err;
    // Five categories with two phrases each make the 10 phrases counted here and listed below.
    EXPECT_EQ(build.out, "Wrote " + program.Path() +
                             "/sfcat.sfc (5 records, sounds On) and 5 phrase files (10 phrases)\n");

    const ToolRun list = RunTool({"list", program.Path()});
    EXPECT_EQ(list.exitCode, 0);
    // The phrases come back in category order, Person first. The accented ones show that the way
    // through Windows-1252 and back to UTF-8 loses nothing.
    EXPECT_EQ(list.out,
              "Albert Einstein\nBeyoncé\nUmbrella\nCrème Brûlée\nEiffel Tower\nSão Paulo\n"
              "Toy Story 2\n2001: A Space Odyssey\nFriends\nThat '70s Show\n");
    EXPECT_EQ(list.err, "");

    // A category after the directory narrows the list to that category's two phrases.
    const ToolRun movies = RunTool({"list", program.Path(), "Movies"});
    EXPECT_EQ(movies.out, "Toy Story 2\n2001: A Space Odyssey\n");
}

TEST(ScafflePack, RefusedBuildNamesFileAndLineAndExitsWith1) {
    TempDir source, program;
    SourceFiles sources = FiveCategorySources();
    sources["categories.txt"] += "Television Shows | tv.sfp\n";
    WriteSources(source.Path(), sources);

    const ToolRun build = RunTool({"build", source.Path(), program.Path()});
    EXPECT_EQ(build.exitCode, kExitProblems);
    EXPECT_EQ(build.out, "");
    EXPECT_EQ(build.err, "scaffle-pack: " + source.Path() +
                             "/categories.txt:6: error: unknown category \"Television Shows\"; use "
                             "one of \"Person\", \"Thing\", \"Place\", \"Movies\", \"T.V. Shows\"\n"
                             "scaffle-pack: 1 error; nothing was written\n");
    // One bad line stops the whole build: the four or five good files are not written either.
    EXPECT_TRUE(Snapshot(program.Path()).empty());
}

TEST(ScafflePack, ShippedSetChecksCleanWithFiveCategories) {
    TempDir program;
    // A failed build would leave check nothing to judge, so the test stops here.
    ASSERT_EQ(RunTool({"build", SCAFFLE_PHRASE_SOURCES, program.Path()}).exitCode, 0);
    const ToolRun check = RunTool({"check", program.Path()});
    EXPECT_EQ(check.exitCode, kExitOk) << check.err;
    EXPECT_EQ(check.err, "");
    EXPECT_THAT(check.out, HasSubstr("; no problem found\n"));
    // Each category has exactly one record, which means one phrase file, in the shipped set.
    for (const char* name : {"Person", "Thing", "Place", "Movies", "T.V. Shows"})
        EXPECT_THAT(check.out, HasSubstr(std::string(name) + ": 1 record, ")) << name;
}

// A program directory built from FiveCategorySources and then changed, and what check says.
struct CheckExitCase {
    const char* name;
    std::string phrases;  // the contents of thing.sfp.txt
    // Cuts the category file after the build. An error in the sources would already stop the
    // build, so check could never see it.
    bool truncateCategoryFile;
    int exitCode;
    // When empty, standard error has to be empty too.
    std::string err;  // the start of the first problem reported, after the directory
};

// Makes GoogleTest print a failing case by its name and not as the bytes of the struct.
void PrintTo(const CheckExitCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckExitCode : public testing::TestWithParam<CheckExitCase> {};

TEST_P(CheckExitCode, TellsErrorsFromWarnings) {
    TempDir source, program;
    SourceFiles sources = FiveCategorySources();
    sources["thing.sfp.txt"] = GetParam().phrases;
    WriteSources(source.Path(), sources);
    // Must succeed for the warning case as well: "1984" draws a warning, and build still ends with
    // 0.
    ASSERT_EQ(RunInProcess({"build", source.Path(), program.Path()}).exitCode, 0);
    // Keeps the first 200 bytes. The error that follows names record 2, so the cut falls after the
    // first record.
    if (GetParam().truncateCategoryFile)
        WriteBytes(program.File("sfcat.sfc"), ReadBytes(program.File("sfcat.sfc")).substr(0, 200));

    const ToolRun check = RunInProcess({"check", program.Path()});
    EXPECT_EQ(check.exitCode, GetParam().exitCode);
    // The clean case needs a branch of its own, because the other one demands at least the program
    // name and the directory.
    if (GetParam().err.empty()) {
        EXPECT_EQ(check.err, "");
    } else {
        EXPECT_THAT(check.err,
                    StartsWith("scaffle-pack: " + program.Path() + "/" + GetParam().err));
    }
}

// One row for each outcome. "1984" has no letter to guess and is record 2 after "Kite", so check
// ends with kExitWarnings; the cut file ends with kExitProblems although its phrases are fine.
INSTANTIATE_TEST_SUITE_P(
    , CheckExitCode,
    testing::Values(CheckExitCase{"Clean", "Kite\n", false, kExitOk, ""},
                    CheckExitCase{"WarningOnly", "Kite\n1984\n", false, kExitWarnings,
                                  "thing.sfp: record 2: warning: the phrase \"1984\" holds no "
                                  "letter A to Z"},
                    CheckExitCase{"Error", "Kite\n", true, kExitProblems,
                                  "sfcat.sfc: record 2: error: the file is 200 bytes long"}),
    [](const auto& info) { return std::string(info.param.name); });

// A command line that is wrong, and the start of what it prints.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    // Only the start is given; the test puts "scaffle-pack: " before it and looks for the pointer
    // to --help separately.
    std::string err;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class BadUsage : public testing::TestWithParam<UsageCase> {};

// The directories named in the table, such as "src" and "a", need not exist: the arguments are
// refused for their form.
TEST_P(BadUsage, Exits2PointingToHelp) {
    const ToolRun run = RunInProcess(GetParam().args);
    EXPECT_EQ(run.exitCode, kExitUsage);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, StartsWith("scaffle-pack: " + GetParam().err));
    EXPECT_THAT(run.err, HasSubstr("--help\" for how to use it\n"));
}

// The later rows fix how arguments are read. In "--keep k --keep= src" the second, empty value
// replaces k and is refused. In "--game --keep" the word "--keep" becomes the value of --game,
// which leaves no SOURCE_DIR. After "--" the words "-h" and "a" are two operands, one too many for
// check.
INSTANTIATE_TEST_SUITE_P(
    , BadUsage,
    testing::Values(
        UsageCase{"NoCommand", {}, "no command given"},
        UsageCase{"UnknownCommand", {"make", "a", "b"}, "unknown command \"make\""},
        UsageCase{"BuildWithOneDirectory", {"build", "src"}, "build needs"},
        UsageCase{"CheckWithTwoDirectories", {"check", "a", "b"}, "check needs"},
        UsageCase{"ListWithoutDirectory", {"list"}, "list needs"},
        UsageCase{"ListWithTwoCategories", {"list", "a", "Movies", "Person"}, "list needs"},
        UsageCase{"UnknownOption", {"check", "--quiet", "build"}, "unknown option \"--quiet\""},
        UsageCase{"EmptyArgument", {"check", ""}, "an argument is empty"},
        UsageCase{
            "StrictIsForBuildOnly", {"check", "--strict", "a"}, "unknown option \"--strict\""},
        UsageCase{"GameWithoutValue", {"try", "src", "--game"}, "--game needs a value"},
        UsageCase{"KeepWithEmptyValue", {"try", "--keep=", "src"}, "--keep needs a value"},
        UsageCase{"TryWithoutSource", {"try", "--game", "g"}, "try needs SOURCE_DIR"},
        UsageCase{
            "UnknownOptionWithValue", {"check", "--quiet=3", "a"}, "unknown option \"--quiet\""},
        UsageCase{
            "FlagGivenAValue", {"build", "--strict=yes", "a", "b"}, "unknown option \"--strict\""},
        UsageCase{"HelpGivenAValue", {"list", "--help=yes"}, "unknown option \"--help\""},
        UsageCase{"LaterEmptyValueWins",
                  {"try", "--keep", "k", "--keep=", "src"},
                  "--keep needs a value"},
        // A value is taken whatever it looks like; after "--" everything is an operand.
        UsageCase{"OptionLikeValueIsTaken", {"try", "--game", "--keep"}, "try needs SOURCE_DIR"},
        UsageCase{"HelpAfterDoubleDash", {"check", "--", "-h", "a"}, "check needs"}),
    [](const auto& info) { return std::string(info.param.name); });

// A request for help, the line its text starts with, and whether the command can end with 3.
struct HelpCase {
    const char* name;
    std::vector<std::string> args;
    std::string firstLine;
    // True for check, the one command that can end with 3, and for the overall help, which covers
    // check too.
    bool endsWithWarnings;
};

void PrintTo(const HelpCase& c, std::ostream* os) {
    *os << c.name;
}

TEST(ScafflePack, VersionGoesToStandardOutput) {
    const ToolRun run = RunTool({"--version"});
    EXPECT_EQ(run.exitCode, kExitOk);
    EXPECT_EQ(run.err, "");
    // SCAFFLE_VERSION is joined to its neighbours by the compiler, so it has to be defined as a
    // string literal.
    EXPECT_THAT(run.out, StartsWith("scaffle-pack (Scaffle 95) " SCAFFLE_VERSION "\n"));
}

class PackHelp : public testing::TestWithParam<HelpCase> {};

TEST_P(PackHelp, OnStdoutWithExitCodes) {
    const ToolRun run = RunTool(GetParam().args);
    EXPECT_EQ(run.exitCode, kExitOk);
    EXPECT_EQ(run.err, "");
    // The added newline makes the usage line match to its end, so an option missing from the table
    // fails here.
    EXPECT_THAT(run.out, StartsWith(GetParam().firstLine + "\n"));
    EXPECT_THAT(run.out, HasSubstr("Exit status:\n  0  "));
    // Both directions are checked: a command that cannot end with 3 must not promise it in its
    // help.
    if (GetParam().endsWithWarnings)
        EXPECT_THAT(run.out, HasSubstr("  3  check only: warnings, but no error\n"));
    else
        EXPECT_THAT(run.out, testing::Not(HasSubstr("  3  ")));
}

// The same text is asked for in several ways. "build a -h" lacks a directory, yet help wins over
// the usage error.
INSTANTIATE_TEST_SUITE_P(
    , PackHelp,
    testing::Values(
        HelpCase{"Overall", {"--help"}, "Usage: scaffle-pack COMMAND ARGUMENTS...", true},
        HelpCase{"HelpCommand", {"help"}, "Usage: scaffle-pack COMMAND ARGUMENTS...", true},
        HelpCase{"Build",
                 {"build", "--help"},
                 "Usage: scaffle-pack build [--strict] SOURCE_DIR PROGRAM_DIR",
                 false},
        HelpCase{"BuildAfterArguments",
                 {"build", "a", "-h"},
                 "Usage: scaffle-pack build [--strict] SOURCE_DIR PROGRAM_DIR",
                 false},
        HelpCase{"Check", {"check", "--help"}, "Usage: scaffle-pack check DIR", true},
        HelpCase{"HelpOnCheck", {"help", "check"}, "Usage: scaffle-pack check DIR", true},
        HelpCase{"Try",
                 {"try", "--help"},
                 "Usage: scaffle-pack try [--game PATH] [--keep DIR] SOURCE_DIR",
                 false},
        HelpCase{
            "List", {"list", "--help"}, "Usage: scaffle-pack list PROGRAM_DIR [CATEGORY]", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
