// SPDX-License-Identifier: MIT
#include "tools/scaffle_pack/pack_build.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "phrases/records.h"
#include "tests/support/data_files.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/pack_fixture.h"
#include "tools/scaffle_pack/pack_list.h"

namespace {

using testing::HasSubstr;

// Joins the findings into one text, one formatted finding to a line, for the tests to stream into
// a failing assertion. An empty list gives an empty string.
std::string Described(const std::vector<Finding>& findings) {
    std::string text;
    for (const auto& finding : findings)
        text += FormatFinding(finding, true) + "\n";
    return text;
}

// Keeps only the findings of severity Error, in the order the build gave them. Tests that count
// refusals go through this, so a finding of another severity does not upset the count.
std::vector<Finding> Errors(const std::vector<Finding>& findings) {
    std::vector<Finding> errors;
    // The result starts empty, so the copy must append through back_inserter; writing to
    // errors.begin() would run past the end.
    std::copy_if(findings.begin(), findings.end(), std::back_inserter(errors),
                 [](const Finding& f) { return f.severity == Finding::Severity::Error; });
    return errors;
}

// A round trip: the phrases written as UTF-8 text come back from the built records in the same
// spelling. The sources mix what an editor may leave behind: CRLF line ends, a byte order mark,
// comments, blank lines, spaces and tabs around a phrase, and a last line with no newline.
TEST(PackBuild, ListGivesTheSourcePhrasesBackInRecordOrder) {
    // Both folders are removed by their destructors, so an ASSERT that returns early from the test
    // leaves nothing behind.
    TempDir source, program;
    WriteSources(source.Path(), {{"categories.txt",
                                  "# shipped\r\nMovies | movies.sfp\r\n\r\nPerson|person.sfp\r\n"},
                                 {"movies.sfp.txt",
                                  "\xEF\xBB\xBFToy Story 2\n# a comment\n\n  Amélie  \n"
                                  "2001: A Space Odyssey\nCrème Brûlée's Café-Bar\n"},
                                 {"person.sfp.txt", "Beyoncé\n\tPelé\t\nShaquille O'Neal"}});

    // ASSERT rather than EXPECT, since listing a pack that was not built would only add failures
    // that hide the findings printed here.
    const auto outcome = BuildPack(source.Path(), program.Path());
    ASSERT_TRUE(outcome.built) << Described(outcome.findings);

    const auto listed = ListPack(program.Path(), std::nullopt);
    EXPECT_TRUE(listed.findings.empty());
    // The order is that of the category records, then of the lines in each phrase file: four
    // phrases of movies.sfp, then three of person.sfp. The outer blanks of "  Amélie  " and
    // "\tPelé\t" are gone, while the colon, apostrophe and hyphen inside phrases stay.
    EXPECT_EQ(listed.phrases,
              (std::vector<std::string>{"Toy Story 2", "Amélie", "2001: A Space Odyssey",
                                        "Crème Brûlée's Café-Bar", "Beyoncé", "Pelé",
                                        "Shaquille O'Neal"}));
}

// Pins the exact bytes on disk, so a change of field width, padding or encoding fails here even if
// the builder and the lister change together and still agree with each other.
TEST(PackBuild, FilesHoldWindows1252RecordsPaddedWithSpaces) {
    TempDir source, program;
    WriteSources(source.Path(), {{"categories.txt", "Thing | thing.sfp\nPlace | place.sfp\n"},
                                 {"thing.sfp.txt", "Café\nUmbrella\n"},
                                 {"place.sfp.txt", "Oslo\n"}});
    ASSERT_TRUE(BuildPack(source.Path(), program.Path()).built);

    // Category bytes 0-29, PhraseFile 30-89, Setting 90-189; sounds start on in record 1.
    const auto spaces = [](std::size_t n) { return std::string(n, ' '); };
    // A category record is 30 + 60 + 100 = 190 bytes with no separator or line end after it, so
    // two records make 380. For the first, "Thing" takes 5 + 25, "thing.sfp" 9 + 51 and "On" 2 +
    // 98. Only record 1 carries the setting; in record 2 those 100 bytes are all spaces.
    EXPECT_EQ(ReadBytes(program.File("sfcat.sfc")),
              "Thing" + spaces(25) + "thing.sfp" + spaces(51) + "On" + spaces(98) +  // record 1
                  "Place" + spaces(25) + "place.sfp" + spaces(51) + spaces(100));    // record 2
    // 100 bytes a phrase; "é" is the single byte 0xE9.
    EXPECT_EQ(ReadBytes(program.File("thing.sfp")),
              "Caf\xE9" + spaces(96) + "Umbrella" + spaces(92));
    // One phrase makes one record: 4 letters and 96 spaces, with nothing after them.
    EXPECT_EQ(ReadBytes(program.File("place.sfp")), "Oslo" + spaces(96));
}

// The limit counts encoded bytes, not source bytes. Its counterpart is the case
// AccentsMakeItOver100Bytes below, where 100 letters and "é" make 101 bytes once encoded and are
// refused.
TEST(PackBuild, PhraseOf100BytesOnceEncodedIsAccepted) {
    TempDir source, program;
    // 99 letters and "é": 101 bytes of UTF-8, 100 of Windows-1252.
    const std::string phrase = std::string(99, 'a') + "é";
    WriteSources(source.Path(),
                 {{"categories.txt", "Thing | thing.sfp\n"}, {"thing.sfp.txt", phrase + "\n"}});
    ASSERT_TRUE(BuildPack(source.Path(), program.Path()).built);
    // A phrase of exactly 100 bytes fills its record without padding, and the file holds that one
    // record.
    EXPECT_EQ(ReadBytes(program.File("thing.sfp")).size(), 100u);
}

// "mixed.sfp" and "./mixed.sfp" are two spellings of one file and must be planned as one, or the
// same target would be written twice. Sharing a file between Thing and Place is also no repeated
// phrase, because repeats are looked for within one category.
TEST(PackBuild, FileMadeOnceWhenSeveralRecordsNameIt) {
    TempDir source, program;
    WriteSources(source.Path(), {{"categories.txt", "Thing | mixed.sfp\nPlace | ./mixed.sfp\n"},
                                 {"mixed.sfp.txt", "Globe\n"}});
    const auto outcome = BuildPack(source.Path(), program.Path());
    ASSERT_TRUE(outcome.built) << Described(outcome.findings);
    EXPECT_EQ(outcome.plan.phraseFiles.size(), 1u);
    // The file exists once but is listed once for each record that names it, hence "Globe" twice.
    EXPECT_EQ(ListPack(program.Path(), std::nullopt).phrases,
              (std::vector<std::string>{"Globe", "Globe"}));
}

// The category list names the file with a backslash, yet its source is found at
// packs/thing.sfp.txt and the result lands in a real subfolder. The program folder "new" does not
// exist beforehand either, so the build has to make both levels.
TEST(PackBuild, PhraseFileInASubfolderIsMadeWithItsFolder) {
    TempDir source, program;
    WriteSources(source.Path(), {{"categories.txt", "Thing | packs\\thing.sfp\n"},
                                 {"packs/thing.sfp.txt", "Kite\n"}});
    ASSERT_TRUE(BuildPack(source.Path(), program.Path() + "/new").built);
    EXPECT_EQ(ReadBytes(program.File("new/packs/thing.sfp")), PadField("Kite", 100));
}

// The names are compared as a complete list, so a temporary file left over from writing would fail
// the test just as a missing data file would.
TEST(PackBuild, OnlyDataFilesAreLeftInTheProgramDirectory) {
    TempDir source, program;
    WriteSources(source.Path(), FiveCategorySources());
    ASSERT_TRUE(BuildPack(source.Path(), program.Path()).built);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : Snapshot(program.Path()))
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"movies.sfp", "person.sfp", "place.sfp", "sfcat.sfc",
                                               "thing.sfp", "tv.sfp"}));
}

// The setting that record 1 held before a rebuild, and the one the rebuild writes.
struct SettingCase {
    // Ends up in the test's name through the generator below, so it must be unique and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    std::string before;  // Setting field of the old record 1
    std::string after;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of a dump of the
// object's bytes. It has to stay in the same namespace as SettingCase for that.
void PrintTo(const SettingCase& c, std::ostream* os) {
    *os << c.name;
}

// Holds no state of its own; it only gives the parameterised test its type.
class PackRebuild : public testing::TestWithParam<SettingCase> {};

// Builds once to get a valid category file, puts the case's setting into record 1 by hand, and
// builds again over it. The second build must read the old setting before it replaces the file.
TEST_P(PackRebuild, KeepsTheSoundSetting) {
    TempDir source, program;
    WriteSources(source.Path(), FiveCategorySources());
    ASSERT_TRUE(BuildPack(source.Path(), program.Path()).built);
    std::string category = ReadBytes(program.File("sfcat.sfc"));
    // Setting begins at byte 90, after the 30 bytes of the category and the 60 of the file name.
    // Swapping 100 bytes for 100 keeps the file's length and leaves record 2 in place; an empty
    // value becomes 100 spaces.
    category.replace(90, 100, PadField(GetParam().before, 100));
    WriteBytes(program.File("sfcat.sfc"), category);

    const auto outcome = BuildPack(source.Path(), program.Path());
    ASSERT_TRUE(outcome.built) << Described(outcome.findings);
    // True in every case here, also for the blank field and for odd text: it tells that an old
    // setting was taken into account, not that its bytes were copied.
    EXPECT_TRUE(outcome.settingKept);
    // Parse gives the field without its padding, so the expected value is plain "On" or "Off".
    EXPECT_EQ(CategoryRecord::Parse(ReadBytes(program.File("sfcat.sfc"))).Setting,
              GetParam().after);
}

// The match is exact and sensitive to case: "On" and a blank field mean on, and the other texts
// tried, even "on", come out as "Off". The rebuild writes the setting in its normal spelling, so
// "maybe" is not carried over. The empty first argument leaves the suite without a prefix, as in
// PackRebuild.KeepsTheSoundSetting/OffSurvives.
INSTANTIATE_TEST_SUITE_P(, PackRebuild,
                         testing::Values(SettingCase{"OffSurvives", "Off", "Off"},
                                         SettingCase{"OnSurvives", "On", "On"},
                                         SettingCase{"BlankReadsAsOn", "", "On"},
                                         SettingCase{"OtherCaseReadsAsOff", "on", "Off"},
                                         SettingCase{"OtherTextReadsAsOff", "maybe", "Off"}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no old category file there is nothing to keep, so settingKept is false and record 1 gets
// the default, "On".
TEST(PackBuild, FirstBuildTurnsSoundsOn) {
    TempDir source, program;
    WriteSources(source.Path(), FiveCategorySources());
    const auto outcome = BuildPack(source.Path(), program.Path());
    ASSERT_TRUE(outcome.built) << Described(outcome.findings);
    EXPECT_FALSE(outcome.settingKept);
    EXPECT_EQ(CategoryRecord::Parse(ReadBytes(program.File("sfcat.sfc"))).Setting, "On");
}

// A build is all or nothing: every source has to be accepted before the first file is replaced.
TEST(PackBuild, RefusedRebuildLeavesTheOldPackAsItWas) {
    TempDir source, program;
    WriteSources(source.Path(), FiveCategorySources());
    ASSERT_TRUE(BuildPack(source.Path(), program.Path()).built);
    const auto before = Snapshot(program.Path());

    // The first file is fine and the second is not: neither may be written.
    WriteBytes(source.File("person.sfp.txt"), "Marie Curie\n");
    // "umbrella" repeats "Umbrella", since letter case does not make a phrase different. That
    // alone refuses the build.
    WriteBytes(source.File("thing.sfp.txt"), "Umbrella\numbrella\n");
    EXPECT_FALSE(BuildPack(source.Path(), program.Path()).built);
    // The snapshot holds names and bytes, so it would show a new person.sfp as well as a stray
    // file.
    EXPECT_EQ(Snapshot(program.Path()), before);
}

TEST(PackBuild, ProgramDirectoryThatIsAFileIsReported) {
    TempDir source, program;
    WriteSources(source.Path(), FiveCategorySources());
    // An ordinary file stands where the program folder should go, so the folder cannot be made.
    WriteBytes(program.File("game"), "not a folder");
    const auto findings = Errors(BuildPack(source.Path(), program.File("game")).findings);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].file, program.File("game"));
    EXPECT_THAT(findings[0].message, HasSubstr("cannot create the folder"));
    // The obstacle must survive: the build may not delete or overwrite a file to make room for its
    // folder.
    EXPECT_EQ(ReadBytes(program.File("game")), "not a folder");
}

TEST(PackBuild, FolderForAPhraseFileIsRefusedBeforeWriting) {
    TempDir source, program;
    WriteSources(source.Path(), FiveCategorySources());
    ASSERT_TRUE(BuildPack(source.Path(), program.Path()).built);
    // tv.sfp is written last of the phrase files; a folder in its place cannot be replaced.
    std::filesystem::remove(program.File("tv.sfp"));
    // The folder is made after the good build and before the snapshot, so the snapshot records it
    // as part of the state that must not change.
    std::filesystem::create_directory(program.File("tv.sfp"));
    // A valid change to an earlier file. Without it person.sfp would be rewritten with the same
    // bytes, and the snapshot could not show that writing had begun.
    WriteBytes(source.File("person.sfp.txt"), "Marie Curie\n");
    const auto before = Snapshot(program.Path());

    const auto outcome = BuildPack(source.Path(), program.Path());
    const auto findings = Errors(outcome.findings);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].file, program.File("tv.sfp"));
    EXPECT_THAT(findings[0].message, HasSubstr("a folder of that name is there"));
    // No file was replaced, which shows that the check comes before the writing and not when
    // tv.sfp has its turn.
    EXPECT_TRUE(outcome.replaced.empty());
    EXPECT_EQ(Snapshot(program.Path()), before);
}

// A phrase source alone is not enough: without categories.txt nothing says which category it
// belongs to. The single error names the full path of the list that was looked for.
TEST(PackBuild, MissingCategoryListIsRefused) {
    TempDir source, program;
    WriteSources(source.Path(), {{"p.sfp.txt", "Kite\n"}});
    const auto findings = Errors(BuildPack(source.Path(), program.Path()).findings);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].file, source.File("categories.txt"));
    EXPECT_EQ(findings[0].message, "cannot read the list of categories: there is no such file");
    EXPECT_TRUE(Snapshot(program.Path()).empty());
}

// One fault does not stop the search for others, so an author can mend all of them after one run.
// Faults of the category list come first, then those of the phrase files in list order. a.sfp is
// still checked although its category "Things" is refused, while the refused "../b.sfp" is not
// reported a second time as missing.
TEST(PackBuild, EveryRefusalIsReportedInOneRun) {
    TempDir source, program;
    WriteSources(source.Path(), {{"categories.txt",
                                  "Things | a.sfp\nPerson | ../b.sfp\n"
                                  "Place | c.sfp\n"},
                                 {"a.sfp.txt", "Tōkyō\n"},
                                 {"c.sfp.txt", "Rome\nROME\n" + std::string(101, 'x') + "\n"}});
    const auto findings = Errors(BuildPack(source.Path(), program.Path()).findings);
    std::vector<std::string> where;
    // Each finding is formatted again with only the file's own name and an empty message. That
    // leaves "file:line: " or "file:line:column: ", free of the temporary folder's random name and
    // of the wording.
    for (const auto& finding : findings)
        where.push_back(FormatFinding(
            {finding.severity, std::filesystem::path(finding.file).filename().string(),
             finding.line, 0, "", finding.column},
            false));
    EXPECT_EQ(where, (std::vector<std::string>{
                         "categories.txt:1: ", "categories.txt:2: ", "a.sfp.txt:1:2: ",
                         "a.sfp.txt:1:5: ", "c.sfp.txt:2: ", "c.sfp.txt:3: "}));
    EXPECT_FALSE(std::filesystem::exists(program.File("sfcat.sfc")));
}

// One refused source set: the only finding it gives, by file, line and message.
struct RefusalCase {
    // Used for the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    SourceFiles sources;  // categories.txt is "Person | p.sfp" unless given
    std::string file;     // the name of the file at fault
    // Counted from 1, with comments and blank lines included; 0 when the fault belongs to the
    // whole file, as for an empty category list.
    long line;
    std::string message;  // a part of the message
};

// Keeps a failure readable: some cases hold sources of 32768 lines, and only the case's name is
// printed.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

// Stateless; each case builds its own folders inside the test body.
class BadSource : public testing::TestWithParam<RefusalCase> {};

// Each case has exactly one fault and must give exactly one error. A second error, such as a
// follow-on from the first, fails the case too.
TEST_P(BadSource, RefusedAtItsLine) {
    TempDir source, program;
    // A copy, because the parameter is const and the default list may have to be added.
    SourceFiles sources = GetParam().sources;
    // Adds the default only when the case gives no list. A list given as empty text counts as
    // given, which EmptyCategoryList relies on.
    sources.try_emplace("categories.txt", "Person | p.sfp\n");
    WriteSources(source.Path(), sources);
    // A folder that does not exist yet, so the last check can tell whether a refused build made
    // even an empty one.
    const std::string target = program.File("out");

    const auto findings = Errors(BuildPack(source.Path(), target).findings);

    ASSERT_EQ(findings.size(), 1u) << Described(findings);
    // Only the last part of the path is compared, as the folder in front of it has a different
    // name in each run.
    EXPECT_EQ(std::filesystem::path(findings[0].file).filename(), GetParam().file);
    EXPECT_EQ(findings[0].line, GetParam().line);
    EXPECT_THAT(findings[0].message, HasSubstr(GetParam().message));
    EXPECT_FALSE(std::filesystem::exists(target));
}

std::string NumberedPhrases(int count) {
    std::string lines;
    for (int i = 1; i <= count; ++i)
        lines += "Phrase " + std::to_string(i) + "\n";
    return lines;
}

// Gives count identical lines. Several records may name the same file, so 32768 copies of one
// record break only the limit on records, and one short phrase file serves them all.
std::string RepeatedLine(const std::string& line, int count) {
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += line + "\n";
    return lines;
}

// The end of the message for an unknown or overlong category. It is matched as part of a longer
// text, so names, order and punctuation must equal what the builder prints.
const std::string kValidNames =
    "use one of \"Person\", \"Thing\", \"Place\", \"Movies\", \"T.V. Shows\"";

// Byte offsets count from 0 over the whole file: in "Kite\nCaf\xE9" the bad byte follows 5 + 3
// bytes, so it is at 8. Some literals are split after a hex escape because the next character,
// such as "B", "3" or "e", is a hex digit and would be read as part of it. Field limits are missed
// by one byte: 31 letters for a field of 30, and 57 + 4 = 61 for one of 60. In
// RepeatInTwoCategoryFiles "Kite" is no fault, as its two uses are in different categories.
INSTANTIATE_TEST_SUITE_P(
    , BadSource,
    testing::Values(
        RefusalCase{"PhraseOver100Bytes",
                    {{"p.sfp.txt", "Kite\n" + std::string(101, 'a') + "\n"}},
                    "p.sfp.txt",
                    2,
                    "the phrase is 101 bytes long in Windows-1252; a phrase record holds at most "
                    "100"},
        RefusalCase{"AccentsMakeItOver100Bytes",
                    {{"p.sfp.txt", std::string(100, 'a') + "é\n"}},
                    "p.sfp.txt",
                    1,
                    "101 bytes long"},
        RefusalCase{"LetterOutsideWindows1252",
                    {{"p.sfp.txt", "Kōbe\n"}},
                    "p.sfp.txt",
                    1,
                    "\"ō\" (U+014D) has no Windows-1252 form"},
        RefusalCase{"EmojiOutsideWindows1252",
                    {{"p.sfp.txt", "Kite\n\n Smile \xF0\x9F\x98\x80\n"}},
                    "p.sfp.txt",
                    3,
                    "(U+1F600)"},
        RefusalCase{"NotUtf8",
                    {{"p.sfp.txt", "Kite\nCaf\xE9\n"}},
                    "p.sfp.txt",
                    2,
                    "not UTF-8: the byte 0xE9 at byte offset 8 of the file"},
        RefusalCase{"SurrogateIsNotUtf8",
                    {{"p.sfp.txt",
                      "A\xED\xA0\x80"
                      "B\n"}},
                    "p.sfp.txt",
                    1,
                    "not UTF-8: the byte 0xED at byte offset 1"},
        RefusalCase{"OverlongIsNotUtf8",
                    {{"p.sfp.txt",
                      "\xC0\xAF"
                      "etc\n"}},
                    "p.sfp.txt",
                    1,
                    "not UTF-8: the byte 0xC0 at byte offset 0"},
        RefusalCase{"ControlByCodePointOnly",
                    {{"p.sfp.txt",
                      "Kite\xC2\x9B"
                      "31m\n"}},
                    "p.sfp.txt",
                    1,
                    "U+009B has no Windows-1252 form"},
        // A tag character shows as nothing: refused, never dropped from the phrase unseen.
        RefusalCase{"HiddenTagByCodePointOnly",
                    {{"p.sfp.txt", "Kite\xF3\xA0\x81\x81\n"}},
                    "p.sfp.txt",
                    1,
                    "U+E0041 has no Windows-1252 form"},
        RefusalCase{"TabInsidePhrase", {{"p.sfp.txt", "Big\tBen\n"}}, "p.sfp.txt", 1, "a tab"},
        RefusalCase{"UnknownCategory",
                    {{"categories.txt", "Things | p.sfp\n"}, {"p.sfp.txt", "Kite\n"}},
                    "categories.txt",
                    1,
                    "unknown category \"Things\"; " + kValidNames},
        RefusalCase{
            "DialogCaptionIsNoCategory",
            {{"categories.txt", "# tv\nTelevision Shows | p.sfp\n"}, {"p.sfp.txt", "Friends\n"}},
            "categories.txt",
            2,
            "unknown category \"Television Shows\""},
        RefusalCase{"CategoryInOtherLetterCase",
                    {{"categories.txt", "person | p.sfp\n"}, {"p.sfp.txt", "Pelé\n"}},
                    "categories.txt",
                    1,
                    "unknown category \"person\""},
        RefusalCase{
            "CategoryTooLongForItsField",
            {{"categories.txt", std::string(31, 'P') + " | p.sfp\n"}, {"p.sfp.txt", "Kite\n"}},
            "categories.txt",
            1,
            "is 31 bytes long, more than the 30 its field holds; " + kValidNames},
        RefusalCase{"NoCategoryBeforeTheBar",
                    {{"categories.txt", " | p.sfp\n"}, {"p.sfp.txt", "Kite\n"}},
                    "categories.txt",
                    1,
                    "names no category"},
        RefusalCase{"LineWithoutBar",
                    {{"categories.txt", "Person p.sfp\n"}},
                    "categories.txt",
                    1,
                    "expected \"Category name | phrase file name\""},
        RefusalCase{"RepeatInCapitals",
                    {{"p.sfp.txt", "Mr. Bean\nKite\nMR. BEAN\n"}},
                    "p.sfp.txt",
                    3,
                    "the phrase \"MR. BEAN\" repeats \"Mr. Bean\" of line 1 in the Person "
                    "category"},
        RefusalCase{"RepeatWithAccentedCapital",
                    {{"p.sfp.txt", "Café\nCAFÉ\n"}},
                    "p.sfp.txt",
                    2,
                    "repeats \"Café\" of line 1"},
        RefusalCase{"RepeatInTwoCategoryFiles",
                    {{"categories.txt", "Person | p.sfp\nThing | t.sfp\nPerson | q.sfp\n"},
                     {"p.sfp.txt", "Pelé\n"},
                     {"t.sfp.txt", "Kite\n"},
                     {"q.sfp.txt", "Kite\npelé\n"}},
                    "q.sfp.txt",
                    2,
                    "repeats \"Pelé\" of line 1 of "},
        RefusalCase{"EmptyPhraseFile",
                    {{"categories.txt", "\n# one\nPerson | p.sfp\n"},
                     {"p.sfp.txt", "# nothing yet\n\n   \n"}},
                    "categories.txt",
                    3,
                    "holds no phrase"},
        RefusalCase{"MissingPhraseFile",
                    {{"categories.txt", "Person | p.sfp\n"}},
                    "categories.txt",
                    1,
                    "p.sfp.txt: there is no such file"},
        RefusalCase{"EmptyCategoryList",
                    {{"categories.txt", ""}, {"p.sfp.txt", "Kite\n"}},
                    "categories.txt",
                    0,
                    "holds no category"},
        RefusalCase{"MorePhrasesThanGameReads",
                    {{"p.sfp.txt", NumberedPhrases(32768)}},
                    "p.sfp.txt",
                    32768,
                    "more than 32767 phrases"},
        RefusalCase{
            "MoreRecordsThanGameReads",
            {{"categories.txt", RepeatedLine("Person | p.sfp", 32768)}, {"p.sfp.txt", "Kite\n"}},
            "categories.txt",
            32768,
            "more than 32767 category records"},
        RefusalCase{"FileNameWithParentStep",
                    {{"categories.txt", "Person | ../p.sfp\n"}},
                    "categories.txt",
                    1,
                    "leads out of the program directory: \"../p.sfp\""},
        RefusalCase{"ParentStepWithBackslashes",
                    {{"categories.txt", "Person | packs\\..\\..\\p.sfp\n"}},
                    "categories.txt",
                    1,
                    "leads out of the program directory"},
        RefusalCase{"AbsoluteFileName",
                    {{"categories.txt", "Person | /etc/p.sfp\n"}},
                    "categories.txt",
                    1,
                    "absolute path"},
        RefusalCase{"FileNameWithDrive",
                    {{"categories.txt", "Person | C:p.sfp\n"}},
                    "categories.txt",
                    1,
                    "drive"},
        RefusalCase{"FileNameNotAscii",
                    {{"categories.txt", "Person | pelé.sfp\n"}},
                    "categories.txt",
                    1,
                    "may hold only plain ASCII characters"},
        RefusalCase{"FileNameWindowsCannotHold",
                    {{"categories.txt", "Person | what?.sfp\n"}},
                    "categories.txt",
                    1,
                    "holds \"?\", which file names on Windows cannot hold"},
        RefusalCase{"FileNameIsAFolder",
                    {{"categories.txt", "Person | packs/.\n"}},
                    "categories.txt",
                    1,
                    "ends in a folder"},
        RefusalCase{"FileNameIsTheCategoryFile",
                    {{"categories.txt", "Person | ./SFCAT.SFC\n"}},
                    "categories.txt",
                    1,
                    "cannot be the category file sfcat.sfc"},
        RefusalCase{"FileNameTooLongForItsField",
                    {{"categories.txt", "Person | " + std::string(57, 'p') + ".sfp\n"},
                     {std::string(57, 'p') + ".sfp.txt", "Kite\n"}},
                    "categories.txt",
                    1,
                    "is 61 bytes long, more than the 60 its field holds"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
