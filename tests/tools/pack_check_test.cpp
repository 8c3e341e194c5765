// SPDX-License-Identifier: MIT
#include "tools/scaffle_pack/pack_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/support/data_files.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/pack_fixture.h"
#include "tools/scaffle_pack/pack_build.h"

namespace {

using testing::HasSubstr;
using Severity = Finding::Severity;

// Checks CheckPack by writing a small program directory into a TempDir, changing one thing in it
// and comparing the findings and per-category summaries that come back. WriteValidPack lays down
// the starting state; SetRecord, SetPhrases and AppendTo then alter its bytes. The table of
// BrokenCase values drives PackFault, which expects exactly one finding per fault, so the starting
// pack must give none of its own. Tests that need links, exact wording or several settings stand
// apart from the table. Described turns unexpected findings into text for the failure message.
std::string Described(const std::vector<Finding>& findings) {
    std::string text;
    for (const auto& finding : findings)
        text += FormatFinding(finding, true) + "\n";
    return text;
}

// A well-formed program directory with all five categories, written record by record.
void WriteValidPack(const TempDir& dir) {
    // Five records of 190 bytes make 950 bytes. The cases below rely on this order: Person is
    // record 1, Thing 2, Place 3, and an appended record becomes number 6.
    WriteBytes(dir.File("sfcat.sfc"), CategoryFileBytes({{"Person", "person.sfp", "On"},
                                                         {"Thing", "thing.sfp", ""},
                                                         {"Place", "place.sfp", ""},
                                                         {"Movies", "movies.sfp", ""},
                                                         {"T.V. Shows", "tv.sfp", ""}}));
    // Phrases are stored one byte to a character, so é is the single byte E9 here, while formatted
    // findings show it as the two UTF-8 bytes C3 A9.
    WriteBytes(dir.File("person.sfp"), PhraseFileBytes({"Albert Einstein", "Beyonc\xE9"}));
    WriteBytes(dir.File("thing.sfp"), PhraseFileBytes({"Umbrella"}));
    WriteBytes(dir.File("place.sfp"), PhraseFileBytes({"Eiffel Tower", "Oslo", "Rome"}));
    WriteBytes(dir.File("movies.sfp"), PhraseFileBytes({"Toy Story 2"}));
    WriteBytes(dir.File("tv.sfp"), PhraseFileBytes({"Friends"}));
}

// Runs the builder and the checker against each other on the real phrase sources. The build must
// report nothing first, otherwise the check would be judging a pack that was never properly
// written.
TEST(PackCheck, ShippedSetBuiltIntoADirectoryIsClean) {
    TempDir program;
    const auto built = BuildPack(SCAFFLE_PHRASE_SOURCES, program.Path());
    ASSERT_TRUE(built.findings.empty());

    const auto report = CheckPack(program.Path());
    EXPECT_TRUE(report.findings.empty()) << Described(report.findings);
    ASSERT_EQ(report.summaries.size(), 5u);
    for (const auto& summary : report.summaries) {
        EXPECT_EQ(summary.records, 1) << summary.name;
        EXPECT_GE(summary.phrases, 150) << summary.name;
    }
}

// Flattens a summary to name, record count and phrase count, so "Place 1 3" means one record and
// three phrases. Comparing the whole list also fixes the order, which follows the category file.
TEST(PackCheck, ValidPackIsCleanAndSummarisedPerCategory) {
    TempDir program;
    WriteValidPack(program);
    const auto report = CheckPack(program.Path());
    EXPECT_TRUE(report.findings.empty()) << Described(report.findings);
    std::vector<std::string> summaries;
    for (const auto& summary : report.summaries) {
        summaries.push_back(summary.name + " " + std::to_string(summary.records) + " " +
                            std::to_string(summary.phrases));
    }
    EXPECT_EQ(summaries, (std::vector<std::string>{"Person 1 2", "Thing 1 1", "Place 1 3",
                                                   "Movies 1 1", "T.V. Shows 1 1"}));
}

// Place ends up with three records but only two different files: place.sfp with 3 phrases, named
// twice, and more.sfp with 2. The total is therefore 5, not 8, and naming a file twice within one
// category raises no repeat warning.
TEST(PackCheck, CategoryOfSeveralRecordsCountsEachFileOnce) {
    TempDir program;
    WriteValidPack(program);
    // The old bytes are read while the arguments are evaluated, before WriteBytes replaces the
    // file, so the two new records land after the original five.
    WriteBytes(program.File("sfcat.sfc"),
               ReadBytes(program.File("sfcat.sfc")) +
                   CategoryFileBytes({{"Place", "more.sfp", ""}, {"Place", "place.sfp", ""}}));
    WriteBytes(program.File("more.sfp"), PhraseFileBytes({"Paris", "Tokyo"}));
    const auto report = CheckPack(program.Path());
    EXPECT_TRUE(report.findings.empty()) << Described(report.findings);
    EXPECT_EQ(report.summaries[2].name, "Place");
    EXPECT_EQ(report.summaries[2].records, 3);
    EXPECT_EQ(report.summaries[2].phrases, 5);
}

// A check only reads: a directory that does not exist gives one finding and must not be created on
// the way.
TEST(PackCheck, CheckingAMissingDirectoryCreatesNothing) {
    TempDir parent;
    const auto report = CheckPack(parent.File("none"));
    ASSERT_EQ(report.findings.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(parent.File("none")));
}

// A valid pack broken one way: the one finding check gives for it.
struct BrokenCase {
    // Becomes the last part of the GoogleTest name, so it must be unique in the table and hold
    // only letters, digits or underscores.
    const char* name;
    // Runs after WriteValidPack and must cause a single finding. A change with side effects, such
    // as leaving a category without a record, would add a second one and fail the case.
    std::function<void(const TempDir&)> breakIt;
    Severity severity;
    std::string file;  // the name of the file at fault
    long record;       // 0 when the finding is about the whole file
    // Matched as a substring, so a case quotes only the part of the wording that matters to it.
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenCase. Without it a failing case would be printed as raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class PackFault : public testing::TestWithParam<BrokenCase> {};

// The count is asserted before findings[0] is touched, so an empty result stops the test instead
// of indexing past the end. Paths are cut to the file name because the temporary directory differs
// between runs.
TEST_P(PackFault, FoundAndLabelled) {
    TempDir program;
    WriteValidPack(program);
    GetParam().breakIt(program);

    const auto findings = CheckPack(program.Path()).findings;

    ASSERT_EQ(findings.size(), 1u) << Described(findings);
    EXPECT_EQ(findings[0].severity, GetParam().severity);
    EXPECT_EQ(std::filesystem::path(findings[0].file).filename(), GetParam().file);
    EXPECT_EQ(findings[0].record, GetParam().record);
    EXPECT_THAT(findings[0].message, HasSubstr(GetParam().message));
}

void AppendTo(const std::string& path, const std::string& bytes) {
    WriteBytes(path, ReadBytes(path) + bytes);
}

// Replaces the whole of thing.sfp, so "Umbrella" is gone afterwards. New phrases must not match
// one elsewhere in the pack unless the case is about repeats.
void SetPhrases(const TempDir& dir, const std::vector<std::string>& phrases) {
    WriteBytes(dir.File("thing.sfp"), PhraseFileBytes(phrases));
}

// length characters of short words.
std::string Words(std::size_t length) {
    std::string text(length, 'a');
    // Blanks go to positions 4, 9, 14 and so on, but never to the last one, so the text keeps its
    // full length without a trailing blank. For 60, position 59 stays a letter; for 61, position
    // 59 is a blank and one letter follows.
    for (std::size_t i = 4; i + 1 < length; i += 5)
        text[i] = ' ';
    return text;
}

// Numbers start at 1, as in the findings: record 2 covers bytes 190 to 379. The new record must
// also serialize to 190 bytes, or the records after it would shift out of step.
void SetRecord(const TempDir& dir, int number, const CategoryRecord& record) {
    std::string bytes = ReadBytes(dir.File("sfcat.sfc"));
    bytes.replace((number - 1) * 190, 190, record.Serialize());
    WriteBytes(dir.File("sfcat.sfc"), bytes);
}

// The empty prefix gives test names such as PackFault.FoundAndLabelled/EmptyPhraseFile, with the
// ending taken from the name field.
INSTANTIATE_TEST_SUITE_P(
    , PackFault,
    testing::Values(
        BrokenCase{"MissingCategoryFile",
                   [](const TempDir& d) { std::filesystem::remove(d.File("sfcat.sfc")); },
                   Severity::Error, "sfcat.sfc", 0,
                   "cannot read the category file: there is no such file"},
        BrokenCase{"EmptyCategoryFile",
                   [](const TempDir& d) { WriteBytes(d.File("sfcat.sfc"), ""); }, Severity::Error,
                   "sfcat.sfc", 0, "holds no category record"},
        BrokenCase{"MisalignedCategoryFile",
                   [](const TempDir& d) {
                       // Adds 30 + 60 = 90 bytes of a sixth record: 950 + 90 = 1040. The finding
                       // points at record 6, the one cut short.
                       AppendTo(d.File("sfcat.sfc"),
                                PadField("Thing", 30) + PadField("thing.sfp", 60));
                   },
                   Severity::Error, "sfcat.sfc", 6,
                   "is 1040 bytes long, not a whole number of 190-byte records"},
        BrokenCase{"MisalignedPhraseFile",
                   [](const TempDir& d) { AppendTo(d.File("tv.sfp"), PadField("Kite", 99)); },
                   Severity::Error, "tv.sfp", 2, "not a whole number of 100-byte records"},
        BrokenCase{"MissingPhraseFile",
                   [](const TempDir& d) { std::filesystem::remove(d.File("movies.sfp")); },
                   Severity::Error, "movies.sfp", 0,
                   "cannot read the phrase file: there is no such file"},
        BrokenCase{"PhraseFileIsAFolder",
                   [](const TempDir& d) {
                       // The file has to go first, since a directory cannot be created under a
                       // name already taken by a file.
                       std::filesystem::remove(d.File("movies.sfp"));
                       std::filesystem::create_directory(d.File("movies.sfp"));
                   },
                   Severity::Error, "movies.sfp", 0, "it is a folder, not a file"},
        BrokenCase{"EmptyPhraseFile", [](const TempDir& d) { WriteBytes(d.File("tv.sfp"), ""); },
                   Severity::Error, "tv.sfp", 0, "the file holds no phrase"},
        BrokenCase{"UnsafePhraseFileName",
                   [](const TempDir& d) {
                       // The backslash must count as a separator even on systems where it is an
                       // ordinary file name character. The fault is laid on record 2 of the
                       // category file, not on the phrase file.
                       SetRecord(d, 2, {"Thing", "..\\thing.sfp", ""});
                   },
                   Severity::Error, "sfcat.sfc", 2,
                   "leads out of the program directory: \"..\\thing.sfp\""},
        BrokenCase{"AbsolutePhraseFileName",
                   [](const TempDir& d) {
                       // The path leads to the existing thing.sfp inside the program directory, so
                       // only its absolute form is at fault.
                       SetRecord(d, 2, {"Thing", (d.File("thing.sfp")), ""});
                   },
                   Severity::Error, "sfcat.sfc", 2, "absolute path"},
        BrokenCase{"UnknownCategory",
                   [](const TempDir& d) {
                       // Appended rather than written over record 2, which would leave Thing
                       // without a record and add a second finding. Naming thing.sfp again brings
                       // no repeat warning either.
                       AppendTo(d.File("sfcat.sfc"),
                                CategoryRecord{"Things", "thing.sfp", ""}.Serialize());
                   },
                   Severity::Error, "sfcat.sfc", 6,
                   "unknown category \"Things\", so the game never picks this record"},
        BrokenCase{"BlankPhrase",
                   [](const TempDir& d) {
                       SetPhrases(d, {"Kite", ""});
                   },
                   Severity::Error, "thing.sfp", 2, "the phrase is blank"},
        BrokenCase{"PhraseWithoutLetters",
                   [](const TempDir& d) {
                       // "9-Volt" shows that one letter is enough; only "1984" is reported.
                       SetPhrases(d, {"Kite", "1984", "9-Volt"});
                   },
                   Severity::Warning, "thing.sfp", 2, "holds no letter A to Z"},
        BrokenCase{"PhraseOver60Characters",
                   [](const TempDir& d) {
                       // Pins the limit from both sides: 60 characters pass, 61 are reported.
                       SetPhrases(d, {Words(60), Words(61)});
                   },
                   Severity::Warning, "thing.sfp", 2,
                   "the phrase is 61 characters long; over 60 it crowds the board"},
        BrokenCase{"WordTooWideForTheBoard",
                   [](const TempDir& d) {
                       // The first word has 32 letters and fits; the second has 34, so 2 run over.
                       // Its whole phrase is 40 characters long, well under 60, which keeps the
                       // length warning out.
                       SetPhrases(d, {"Supercalifragilisticexpialidocio",
                                      "A Supercalifragilisticexpialidocious Day"});
                   },
                   Severity::Warning, "thing.sfp", 2,
                   "the word \"Supercalifragilisticexpialidocious\" is too wide for the board: "
                   "its last 2 characters run past the right edge and cannot be seen"},
        BrokenCase{"RepeatInCapitals",
                   [](const TempDir& d) {
                       // C9 is the capital of E9, so capitalising must reach beyond A to Z. The
                       // later record is reported and refers back to the first.
                       SetPhrases(d, {"Caf\xE9", "Kite", "CAF\xC9"});
                   },
                   Severity::Warning, "thing.sfp", 3, "repeats record 1 in capitals"},
        BrokenCase{
            "RepeatInTwoCategoryFiles",
            [](const TempDir& d) {
                // Both files belong to Place, so the repeat is found across files within one
                // category and reported in the file listed later.
                AppendTo(d.File("sfcat.sfc"), CategoryRecord{"Place", "more.sfp", ""}.Serialize());
                WriteBytes(d.File("more.sfp"), PhraseFileBytes({"Paris", "OSLO"}));
            },
            Severity::Warning, "more.sfp", 2, "is also in"},
        // The game keeps one list of played phrases for all categories.
        BrokenCase{"RepeatInAnotherCategory",
                   [](const TempDir& d) {
                       // Thing comes before Place in the category file, so "OSLO" counts as the
                       // first use and the warning falls on "Oslo" in place.sfp.
                       SetPhrases(d, {"Umbrella", "OSLO"});
                   },
                   Severity::Warning, "place.sfp", 2,
                   "the phrase \"Oslo\" is also in the Thing category, as record 2 of "},
        BrokenCase{"PhraseFileOfTwoCategories",
                   [](const TempDir& d) {
                       // Sharing a file gives one warning on the later record, not one for each of
                       // its three phrases. The thing.sfp left unlisted draws no finding.
                       SetRecord(d, 2, {"Thing", "place.sfp", ""});
                   },
                   Severity::Warning, "sfcat.sfc", 3,
                   "the phrases of place.sfp are in both the Thing and the Place category"},
        BrokenCase{"ControlCharacter", [](const TempDir& d) { SetPhrases(d, {"Big\tBen"}); },
                   Severity::Warning, "thing.sfp", 1, "control character 9"},
        BrokenCase{"UndefinedByte", [](const TempDir& d) { SetPhrases(d, {"Kite\x81"}); },
                   Severity::Warning, "thing.sfp", 1, "leaves undefined"},
        BrokenCase{"SettingNeitherOnNorOff",
                   [](const TempDir& d) {
                       // The setting is compared with case: "on" is not "On".
                       SetRecord(d, 1, {"Person", "person.sfp", "on"});
                   },
                   Severity::Warning, "sfcat.sfc", 1,
                   "the sound setting \"on\" is neither \"On\" nor \"Off\"; the game reads it as "
                   "Off"},
        BrokenCase{
            "CategoryCarriedByNoRecord",
            [](const TempDir& d) {
                // Keeps the first 760 bytes, four whole records, so the length stays valid and
                // only the T.V. Shows record is gone.
                WriteBytes(d.File("sfcat.sfc"), ReadBytes(d.File("sfcat.sfc")).substr(0, 4 * 190));
            },
            Severity::Warning, "sfcat.sfc", 0, "no record carries the category \"T.V. Shows\""}),
    [](const auto& info) { return std::string(info.param.name); });

// The linked file holds the same valid phrase as before, so its location alone is at fault. The
// finding names the link inside the program directory, not its target.
TEST(PackCheck, PhraseFileLinkedOutOfTheDirectoryIsAnError) {
    TempDir program, elsewhere;
    WriteValidPack(program);
    WriteBytes(elsewhere.File("thing.sfp"), PhraseFileBytes({"Umbrella"}));
    std::filesystem::remove(program.File("thing.sfp"));
    std::filesystem::create_symlink(elsewhere.File("thing.sfp"), program.File("thing.sfp"));

    const auto findings = CheckPack(program.Path()).findings;
    ASSERT_EQ(findings.size(), 1u) << Described(findings);
    EXPECT_EQ(findings[0].file, program.File("thing.sfp"));
    EXPECT_THAT(findings[0].message, HasSubstr("leads out of the program directory"));
}

TEST(PackCheck, PhraseFileLinkedWithinTheDirectoryIsFine) {
    TempDir program;
    WriteValidPack(program);
    std::filesystem::create_directory(program.File("packs"));
    std::filesystem::rename(program.File("thing.sfp"), program.File("packs/thing.sfp"));
    // A relative link target is resolved from the directory holding the link, so this reaches
    // packs/thing.sfp whatever the working directory is.
    std::filesystem::create_symlink("packs/thing.sfp", program.File("thing.sfp"));
    EXPECT_TRUE(CheckPack(program.Path()).findings.empty());
}

// Pins the full wording. "beyoncé" matches "Beyoncé" once both are in capitals, while "Beyonce"
// without the accent is a different phrase; folding accents would give a second finding.
TEST(PackCheck, RepeatInAnotherCategoryNamesTheFirstRecord) {
    TempDir program;
    WriteValidPack(program);
    WriteBytes(program.File("tv.sfp"), PhraseFileBytes({"Friends", "beyonc\xE9", "Beyonce"}));
    const auto findings = CheckPack(program.Path()).findings;
    ASSERT_EQ(findings.size(), 1u) << Described(findings);
    EXPECT_EQ(FormatFinding(findings[0], true),
              program.File("tv.sfp") +
                  ": record 2: warning: the phrase \"beyonc\xC3\xA9\" is also " +
                  "in the Person category, as record 2 of " + program.File("person.sfp") +
                  "; the game compares phrases in capitals, so once either is played the other " +
                  "is skipped for the rest of the game");
}

TEST(PackCheck, SettingOffOrBlankIsFine) {
    for (const char* setting : {"Off", ""}) {
        TempDir program;
        WriteValidPack(program);
        SetRecord(program, 1, {"Person", "person.sfp", setting});
        EXPECT_TRUE(CheckPack(program.Path()).findings.empty()) << "Setting " << setting;
    }
}

}  // namespace
