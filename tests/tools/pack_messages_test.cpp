// SPDX-License-Identifier: MIT
// What build and check print for a pack source, line by line: the same findings, on the same
// source lines, in the same words.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "tests/support/data_files.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/pack_fixture.h"
#include "tests/tools/tool_run.h"

namespace {

using testing::EndsWith;

struct MessageCase {
    const char* name;
    SourceFiles changes;  // over FiveCategorySources; an empty text removes the file
    int buildExit;
    int checkExit;
    std::string err;  // every finding line; "SRC" stands for the source folder
};

void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << c.name;
}

class BuildAndCheck : public testing::TestWithParam<MessageCase> {};

// The finding lines of err: without the closing count, which differs between the commands.
std::string Findings(const std::string& err) {
    if (err.empty() || err.back() != '\n')
        return err;
    const std::size_t start = err.rfind('\n', err.size() - 2) + 1;  // npos + 1 is 0
    const std::string_view last = std::string_view(err).substr(start);
    const std::string_view prefix = "scaffle-pack: ";
    if (last.substr(0, prefix.size()) != prefix)
        return err;
    std::size_t at = prefix.size();
    const std::size_t digits = at;
    while (at < last.size() && std::isdigit(static_cast<unsigned char>(last[at])))
        ++at;
    const std::string_view rest = last.substr(at);
    if (at == digits || (rest.substr(0, 6) != " error" && rest.substr(0, 8) != " warning"))
        return err;
    return err.substr(0, start);
}

// text with every "SRC" replaced by folder.
std::string WithSourceFolder(std::string text, const std::string& folder) {
    for (std::size_t at = text.find("SRC"); at != std::string::npos;
         at = text.find("SRC", at + folder.size()))
        text.replace(at, 3, folder);
    return text;
}

TEST_P(BuildAndCheck, PrintTheSame) {
    TempDir source, program;
    SourceFiles sources = FiveCategorySources();
    for (const auto& [file, text] : GetParam().changes) {
        if (text.empty())
            sources.erase(file);
        else
            sources[file] = text;
    }
    WriteSources(source.Path(), sources);
    const std::string expected = WithSourceFolder(GetParam().err, source.Path());

    const ToolRun build = RunTool({"build", source.Path(), program.Path()});
    EXPECT_EQ(build.exitCode, GetParam().buildExit);
    EXPECT_EQ(Findings(build.err), expected);

    const ToolRun check = RunTool({"check", source.Path()});
    EXPECT_EQ(check.exitCode, GetParam().checkExit);
    EXPECT_EQ(check.err, expected);
}

INSTANTIATE_TEST_SUITE_P(
    , BuildAndCheck,
    testing::Values(
        MessageCase{
            "WordTooWideForTheBoard",
            {{"person.sfp.txt", "Albert Einstein\nMary Supercalifragilisticexpialidocious\n"}},
            0,
            3,
            "scaffle-pack: SRC/person.sfp.txt:2: warning: the word "
            "\"Supercalifragilisticexpialidocious\" is too wide for the board: its last 2 "
            "characters run past the right edge and cannot be seen\n"},
        // Hidden letters show as "_ ", so 33 of any letter but M and W fit, and 34 do not.
        MessageCase{"WordOf33LettersFits",
                    {{"person.sfp.txt", "Albert Einstein\nMary " + std::string(33, 'e') + "\n"}},
                    0,
                    0,
                    ""},
        MessageCase{"WordOf34LettersDoesNot",
                    {{"person.sfp.txt", "Albert Einstein\nMary " + std::string(34, 'e') + "\n"}},
                    0,
                    3,
                    "scaffle-pack: SRC/person.sfp.txt:2: warning: the word \"" +
                        std::string(34, 'e') +
                        "\" is too wide for the board: its last character runs past the right "
                        "edge and cannot be seen\n"},
        MessageCase{"WideLettersRunOffSooner",
                    {{"person.sfp.txt", "Albert Einstein\nMary " + std::string(33, 'W') + "\n"}},
                    0,
                    3,
                    "scaffle-pack: SRC/person.sfp.txt:2: warning: the word \"" +
                        std::string(33, 'W') +
                        "\" is too wide for the board: its last character runs past the right "
                        "edge and cannot be seen\n"},
        MessageCase{"LongPhrase",
                    {{"thing.sfp.txt",
                      "Umbrella\n# long ones\nA Very Long Phrase That Goes On And On And On Past "
                      "Sixty Sign\n"}},
                    0,
                    3,
                    "scaffle-pack: SRC/thing.sfp.txt:3: warning: the phrase is 61 characters long; "
                    "over 60 it crowds the board\n"},
        MessageCase{"TwoBadCharactersInOneLine",
                    {{"place.sfp.txt", "# Polish cities\n\nOslo\n Łódź\n"}},
                    1,
                    1,
                    "scaffle-pack: SRC/place.sfp.txt:4:2: error: \"Ł\" (U+0141) has no "
                    "Windows-1252 form\n"
                    "scaffle-pack: SRC/place.sfp.txt:4:5: error: \"ź\" (U+017A) has no "
                    "Windows-1252 form\n"},
        MessageCase{
            "NearMissFileName",
            {{"categories.txt",
              "Person | person.sfp\nThing | thing.sfp\nPlace | places.sfp\n"
              "Movies | movies.sfp\nT.V. Shows | tv.sfp\n"}},
            1,
            1,
            "scaffle-pack: SRC/categories.txt:3: error: the phrases of places.sfp cannot be "
            "read from SRC/places.sfp.txt: there is no such file; did you mean "
            "\"place.sfp\", whose phrases are in place.sfp.txt?\n"},
        MessageCase{
            "NearMissInLetterCase",
            {{"categories.txt",
              "Person | Person.SFP\nThing | thing.sfp\nPlace | place.sfp\n"
              "Movies | movies.sfp\nT.V. Shows | tv.sfp\n"}},
            1,
            1,
            "scaffle-pack: SRC/categories.txt:1: error: the phrases of Person.SFP cannot be "
            "read from SRC/Person.SFP.txt: there is no such file; did you mean "
            "\"person.sfp\", whose phrases are in person.sfp.txt?\n"},
        MessageCase{"SourceNameForThePhraseFile",
                    {{"categories.txt",
                      "Person | person.sfp\nThing | thing.sfp\nPlace | place.sfp\n"
                      "Movies | movies.sfp.txt\nT.V. Shows | tv.sfp\n"}},
                    1,
                    1,
                    "scaffle-pack: SRC/categories.txt:4: error: the phrase file name "
                    "\"movies.sfp.txt\" is the name of a file in the source folder; did you mean "
                    "\"movies.sfp\", whose phrases are in movies.sfp.txt?\n"
                    "scaffle-pack: SRC/categories.txt: warning: no record carries the category "
                    "\"Movies\"; a game with only \"Movies\" selected finds no phrase\n"},
        MessageCase{"TwoAsNearGiveNoSuggestion",
                    {{"categories.txt",
                      "Person | person.sfp\nThing | thing.sfp\nPlace | place.sfp\n"
                      "Movies | movies.sfp\nT.V. Shows | tv.sfp\nPlace | pla.sfp\n"},
                     {"plan.sfp.txt", "Oslo\n"},
                     {"plat.sfp.txt", "Rome\n"}},
                    1,
                    1,
                    "scaffle-pack: SRC/categories.txt:6: error: the phrases of pla.sfp cannot be "
                    "read from SRC/pla.sfp.txt: there is no such file\n"},
        MessageCase{"ErrorsAndWarningsByLine",
                    {{"tv.sfp.txt",
                      "# one\nFriends\n\xC3\x28oops\nI Love Lucy And Everybody Loves Raymond And "
                      "Seinfeld Too, Oh!!\n\"...\"\n"}},
                    1,
                    1,
                    "scaffle-pack: SRC/tv.sfp.txt:3:1: error: not UTF-8: the byte 0xC3 at byte "
                    "offset 14 of the file starts no UTF-8 character; save the file as UTF-8\n"
                    "scaffle-pack: SRC/tv.sfp.txt:4: warning: the phrase is 62 characters long; "
                    "over 60 it crowds the board\n"
                    "scaffle-pack: SRC/tv.sfp.txt:5: warning: the phrase \"\"...\"\" holds no "
                    "letter A to Z, so there is nothing to guess\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A pack-wide warning of check: the game keeps one list of played phrases for all categories and
// compares them in capitals, so "Creme Brulee" is another phrase than "Crème Brûlée".
TEST(PackMessages, CheckNamesBothLinesOfASharedPhrase) {
    TempDir source;
    SourceFiles sources = FiveCategorySources();
    sources["movies.sfp.txt"] = "Toy Story 2\n# not films\nEIFFEL TOWER\nCreme Brulee\n";
    sources["tv.sfp.txt"] = "Friends\ncrème brûlée\nEiffel Tower\n";
    WriteSources(source.Path(), sources);
    const std::string tail =
        " category, at SRC/%; the game compares phrases in capitals, so once either is played the "
        "other is skipped for the rest of the game\n";
    auto line = [&](const std::string& at, const std::string& phrase, const std::string& category,
                    const std::string& first) {
        std::string text = tail;
        text.replace(text.find('%'), 1, first);
        return "scaffle-pack: SRC/" + at + ": warning: the phrase \"" + phrase +
               "\" is also in the " + category + text;
    };

    const ToolRun check = RunTool({"check", source.Path()});
    EXPECT_EQ(check.exitCode, 3);
    EXPECT_EQ(check.err, WithSourceFolder(
                             line("movies.sfp.txt:3", "EIFFEL TOWER", "Place", "place.sfp.txt:1") +
                                 line("tv.sfp.txt:2", "crème brûlée", "Thing", "thing.sfp.txt:2") +
                                 line("tv.sfp.txt:3", "Eiffel Tower", "Place", "place.sfp.txt:1"),
                             source.Path()));
}

TEST(PackMessages, CheckNamesAPhraseFileTwoCategoriesShare) {
    TempDir source;
    SourceFiles sources = FiveCategorySources();
    sources["categories.txt"] =
        "Person | person.sfp\nThing | thing.sfp\nPlace | place.sfp\nMovies | movies.sfp\n"
        "T.V. Shows | movies.sfp\n";
    sources.erase("tv.sfp.txt");
    WriteSources(source.Path(), sources);
    const ToolRun check = RunTool({"check", source.Path()});
    EXPECT_EQ(check.exitCode, 3);
    EXPECT_EQ(check.err, "scaffle-pack: " + source.Path() +
                             "/categories.txt: warning: the phrases of movies.sfp are in both the "
                             "Movies and the T.V. Shows category; the game compares phrases in "
                             "capitals, so each is played at most once a game, under either\n");
}

TEST(PackMessages, BuildWithWarningsWritesAndCountsThem) {
    TempDir source, program;
    SourceFiles sources = FiveCategorySources();
    sources["thing.sfp.txt"] = "Umbrella\n12345\n";
    WriteSources(source.Path(), sources);
    const ToolRun build = RunTool({"build", source.Path(), program.Path()});
    EXPECT_EQ(build.exitCode, 0);
    EXPECT_THAT(build.out, EndsWith(" and 5 phrase files (10 phrases); 1 warning\n"));
    EXPECT_EQ(ReadBytes(program.File("sfcat.sfc")).size(), 5u * 190);
}

TEST(PackMessages, StrictBuildRefusesWarningsWritingNothing) {
    TempDir source, program;
    SourceFiles sources = FiveCategorySources();
    sources["thing.sfp.txt"] = "Umbrella\n12345\n";
    WriteSources(source.Path(), sources);
    const ToolRun build = RunTool({"build", "--strict", source.Path(), program.Path()});
    EXPECT_EQ(build.exitCode, 1);
    EXPECT_EQ(build.out, "");
    EXPECT_EQ(build.err, "scaffle-pack: " + source.Path() +
                             "/thing.sfp.txt:2: warning: the phrase \"12345\" holds no letter A to "
                             "Z, so there is nothing to guess\n"
                             "scaffle-pack: 1 warning and --strict; nothing was written\n");
    EXPECT_TRUE(Snapshot(program.Path()).empty());

    // Without warnings --strict builds as usual.
    WriteSources(source.Path(), FiveCategorySources());
    EXPECT_EQ(RunTool({"build", source.Path(), "--strict", program.Path()}).exitCode, 0);
}

}  // namespace
