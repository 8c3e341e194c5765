// SPDX-License-Identifier: MIT
#include "phrases/scaffle_phrase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "phrases/clock_random.h"
#include "tests/phrases/phrase_fixture.h"
#include "tests/support/data_files.h"
#include "tests/support/temp_dir.h"

namespace {

using phrase_fixture::ScriptedRandom;
using testing::HasSubstr;

// Tests how a phrase pick turns scripted random numbers into a category record and then a phrase
// record, using small binary files written to a temporary folder. The fixture writes the files,
// queues the draws and builds the picker, whose constructor already makes the first pick. Tests
// then check the phrase, the category and the running count of draws, or the exact error text.
// Files and flags have to be set up before the picker is built. Parameterised suites cover record
// arithmetic, category acceptance, faulty files and names, the scan that follows 1000 refused
// draws, and picks that leave out unwanted phrases.
constexpr float kLargestBelowOne = 0.99999994f;

CategoryFlags OnlyMovies() {
    return {.CatPerson = 0, .CatThing = 0, .CatPlace = 0, .CatMovie = 1, .CatTV = 0};
}

// Shared setup for every suite here. The picker sees later changes to flags_ and later additions
// to random_, so a test can alter either between picks, but the picker must not outlive the
// fixture.
class PickTest : public testing::Test {
  protected:
    void WriteCategories(const std::vector<CategoryRecord>& records) {
        WriteBytes(dir_.File("sfcat.sfc"), CategoryFileBytes(records));
    }
    void WritePhrases(const std::string& name, const std::vector<std::string>& phrases) {
        WriteBytes(dir_.File(name), PhraseFileBytes(phrases));
    }
    // Queues the draws before constructing, because the constructor consumes them at once. A plain
    // pick takes one draw for each category record tried and then one for the phrase, so {0.0f,
    // 0.0f} means record 1 of both files.
    std::unique_ptr<ScafflePhrase> Pick(std::vector<float> draws) {
        random_.Add(std::move(draws));
        return std::make_unique<ScafflePhrase>(dir_.Path(), flags_, random_);
    }
    // The message of the PhraseDataError that creating a ScafflePhrase throws.
    std::string PickError(std::vector<float> draws) {
        // Only PhraseDataError is turned into text. Any other exception escapes and fails the test
        // by itself.
        try {
            Pick(std::move(draws));
        } catch (const PhraseDataError& error) {
            return error.what();
        }
        // ADD_FAILURE records the failure and carries on, which a function returning a value
        // needs: the fatal FAIL() works only where the return type is void.
        ADD_FAILURE() << "the pick succeeded";
        return {};
    }

    TempDir dir_;
    // The defaults select all five categories, so a test that leaves this alone accepts any known
    // category name.
    CategoryFlags flags_;
    // Its draw count runs across all picks of one test, so expected counts include the draws of
    // the first pick.
    ScriptedRandom random_;
};

// Record numbers drawn from r. Every record is a "Person" naming "r<n>.sfp", and only the
// expected record's phrase file exists, so any other record fails the pick.
struct RecordNumberCase {
    const char* name;
    int wholeRecords;
    std::size_t partialBytes;  // of one more record after the whole ones
    float r;
    int expectedRecord;
};

// GoogleTest finds this overload and prints the case name in failure output instead of the raw
// bytes of the struct. The other case types have one for the same reason.
void PrintTo(const RecordNumberCase& c, std::ostream* os) {
    *os << c.name;
}

// PickTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class RecordNumber : public PickTest, public testing::WithParamInterface<RecordNumberCase> {};

TEST_P(RecordNumber, IsLengthTimesR) {
    const RecordNumberCase& c = GetParam();
    std::string bytes;
    // Writes one record more than the whole ones, so that the resize below can only shorten the
    // data and the partial record starts with real fields.
    for (int n = 1; n <= c.wholeRecords + 1; ++n)
        bytes += CategoryRecord{"Person", "r" + std::to_string(n) + ".sfp", ""}.Serialize();
    // With 1 whole record and 100 partial bytes, 380 bytes are cut to 290. With 0 partial bytes
    // the extra record disappears entirely.
    bytes.resize(c.wholeRecords * CategoryRecord::kLength + c.partialBytes);
    WriteBytes(dir_.File("sfcat.sfc"), bytes);
    const std::string expected = "r" + std::to_string(c.expectedRecord) + ".sfp";
    WritePhrases(expected, {"from " + expected});

    // The first draw picks the category record under test; the second, 0, takes the only phrase.
    const auto phrase = Pick({c.r, 0.0f});
    EXPECT_EQ(phrase->GetPhrase(), "from " + expected);
    EXPECT_EQ(random_.Drawn(), 2u);
}

// The expected record is the whole part of (length / 190) * r + 1. For PartialBelowShare that is
// 200 / 190 * 0.94 + 1 = 1.99, so record 1; for PartialReadsPadded it is 290 / 190 * 0.99 + 1 =
// 2.51, so record 2. The lambda makes each case name part of the test name, so names must be
// unique within a suite and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Draws, RecordNumber,
    testing::Values(RecordNumberCase{"TwoJustBelowHalf", 2, 0, 0.4999f, 1},
                    // r at the top of record k's share, the largest single below k/N: N * r + 1
                    // rounds up to k + 1 in single precision.
                    RecordNumberCase{"TwoTopOfFirst", 2, 0, 0.49999997f, 1},
                    RecordNumberCase{"ThreeTopOfSecond", 3, 0, 0.666666627f, 2},
                    RecordNumberCase{"SevenTopOfFourth", 7, 0, 0.571428537f, 4},
                    RecordNumberCase{"TenTopOfNinth", 10, 0, 0.899999976f, 9},
                    RecordNumberCase{"ThousandTopOfEighth", 1000, 0, 0.00799999945f, 8},
                    RecordNumberCase{"TwoAtHalf", 2, 0, 0.5f, 2},
                    RecordNumberCase{"TwoAtZero", 2, 0, 0.0f, 1},
                    // r just below 1 still reads the last record.
                    RecordNumberCase{"TwoPastEndClamped", 2, 0, kLargestBelowOne, 2},
                    RecordNumberCase{"PartialBelowShare", 1, 10, 0.94f, 1},
                    // 100 of 190 bytes hold Category and PhraseFile; Setting reads as spaces.
                    RecordNumberCase{"PartialReadsPadded", 1, 100, 0.99f, 2},
                    // Only the first 32767 records count: 32767 * r + 1.
                    RecordNumberCase{"HalfOfTheFirst32767", 40000, 0, 0.5f, 16384},
                    RecordNumberCase{"NoFurtherThan32767", 40000, 0, 0.99999f, 32767}),
    [](const auto& info) { return info.param.name; });

TEST_F(PickTest, RAtLeast095DrawsPartialRecord2Of200Bytes) {
    // Record 2 keeps only 10 bytes, "Person" and four spaces: it is accepted but names no
    // phrase file.
    std::string bytes = CategoryRecord{"Person", "p.sfp", ""}.Serialize() +
                        CategoryRecord{"Person", "p.sfp", ""}.Serialize();
    // 200 bytes are one record of 190 and 10 bytes of the next, so record 2 owns the top 10 / 200
    // of the range, from r = 0.95 up.
    bytes.resize(200);
    WriteBytes(dir_.File("sfcat.sfc"), bytes);
    // The file exists, so the expected error cannot come from a missing phrase file.
    WritePhrases("p.sfp", {"Elvis"});

    // 0.95f itself lies just below 0.95 and draws record 1; this is the next single up.
    const std::string message = PickError({0.95000005f});
    EXPECT_THAT(message, HasSubstr("Record 2 of the category file " + dir_.File("sfcat.sfc")));
    EXPECT_THAT(message, HasSubstr("no phrase file is named"));
}

// Acceptance of a one-record file. A refused record is drawn for the whole bound of draws,
// then the pick reports that nothing is acceptable.
struct AcceptCase {
    const char* name;
    std::string storedCategory;
    // A flag selects its category only when it is exactly 1; the cases with 0, 2 and -1 are
    // refused.
    CategoryFlags flags;
    // The category the pick reports, which can differ from the stored text by its leading spaces;
    // nothing when the record must be refused.
    std::optional<std::string> acceptedAs;
};

void PrintTo(const AcceptCase& c, std::ostream* os) {
    *os << c.name;
}

class Acceptance : public PickTest, public testing::WithParamInterface<AcceptCase> {};

TEST_P(Acceptance, ExactNameWithFlagOne) {
    const AcceptCase& c = GetParam();
    WriteCategories({{c.storedCategory, "only.sfp", ""}});
    WritePhrases("only.sfp", {"The Phrase"});
    flags_ = c.flags;

    // With a single record, 0.5 gives 1 * 0.5 + 1 = 1.5, so every category draw lands on record 1.
    // An accepted record needs just that draw and one for the phrase.
    if (c.acceptedAs) {
        const auto phrase = Pick({0.5f, 0.5f});
        EXPECT_EQ(phrase->GetCategory(), *c.acceptedAs);
        EXPECT_EQ(phrase->GetPhrase(), "The Phrase");
        EXPECT_EQ(random_.Drawn(), 2u);
    } else {
        const std::string message = PickError(std::vector<float>(1000, 0.5f));
        EXPECT_THAT(message, HasSubstr("has no record of the selected categories"));
        // Exactly 1000: when the scan after the refused draws finds nothing acceptable, no further
        // draw is made to choose among records.
        EXPECT_EQ(random_.Drawn(), 1000u);
    }
}

// Relies on the default member values, which select every category; the first five cases below
// would fail if a default changed.
const CategoryFlags kAll;

// Takes a pointer to member so that one helper can set any single flag while the others keep their
// defaults.
CategoryFlags AllBut(std::int16_t CategoryFlags::*flag, std::int16_t value) {
    CategoryFlags flags;
    flags.*flag = value;
    return flags;
}

// Names match whole and case-sensitively once leading spaces are gone. A tab is not a space here,
// so it stays and spoils the match, and "Things" or "Television Shows" do not stand in for the
// stored names.
INSTANTIATE_TEST_SUITE_P(
    Names, Acceptance,
    testing::Values(
        AcceptCase{"Person", "Person", kAll, "Person"}, AcceptCase{"Thing", "Thing", kAll, "Thing"},
        AcceptCase{"Place", "Place", kAll, "Place"}, AcceptCase{"Movies", "Movies", kAll, "Movies"},
        AcceptCase{"TVShows", "T.V. Shows", kAll, "T.V. Shows"},
        AcceptCase{"LeadingSpaces", "   Place", kAll, "Place"},
        AcceptCase{"CaptionOfThing", "Things", kAll, std::nullopt},
        AcceptCase{"TvShowsCaption", "Television Shows", kAll, std::nullopt},
        AcceptCase{"OtherLetterCase", "person", kAll, std::nullopt},
        AcceptCase{"ExtraCharacter", "Person.", kAll, std::nullopt},
        AcceptCase{"TabStays", "\tPerson", kAll, std::nullopt},
        AcceptCase{"OnlyItsFlagSet", "Movies", OnlyMovies(), "Movies"},
        AcceptCase{"FlagZero", "Movies", AllBut(&CategoryFlags::CatMovie, 0), std::nullopt},
        AcceptCase{"FlagTwo", "Movies", AllBut(&CategoryFlags::CatMovie, 2), std::nullopt},
        AcceptCase{"FlagMinusOne", "T.V. Shows", AllBut(&CategoryFlags::CatTV, -1), std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST_F(PickTest, TakesTheSelectedRecordOneDrawPerRecordTried) {
    WriteCategories(
        {{"Person", "person.sfp", "On"}, {"Movies", "movies.sfp", ""}, {"Thing", "thing.sfp", ""}});
    WritePhrases("person.sfp", {"Elvis"});
    WritePhrases("movies.sfp", {"Casablanca", "Star Wars"});
    WritePhrases("thing.sfp", {"Toaster"});
    flags_ = OnlyMovies();

    // Records 1, 3, then 2; the phrase r of 0.5 takes record 2 of movies.sfp.
    const auto phrase = Pick({0.1f, 0.7f, 0.4f, 0.5f});
    EXPECT_EQ(phrase->GetCategory(), "Movies");
    EXPECT_EQ(phrase->GetPhrase(), "Star Wars");
    // Three category draws, two of them refused, and one phrase draw: a refusal costs one draw and
    // never reaches a phrase file.
    EXPECT_EQ(random_.Drawn(), 4u);
}

// Runs on real random numbers, yet the result does not depend on the seed, because only one phrase
// is selectable. A wrongly accepted record would show as another category or phrase.
TEST_F(PickTest, EveryPickOfManyTakesTheOnlySelectedRecord) {
    WriteCategories(
        {{"Person", "person.sfp", "On"}, {"Movies", "movies.sfp", ""}, {"Thing", "thing.sfp", ""}});
    WritePhrases("person.sfp", {"Elvis"});
    WritePhrases("movies.sfp", {"Casablanca"});
    WritePhrases("thing.sfp", {"Toaster"});
    flags_ = OnlyMovies();
    ClockRandom random;
    // Seeding comes before the construction below, which already draws for its first pick.
    random.SeedFromClock();
    ScafflePhrase phrase(dir_.Path(), flags_, random);
    for (int pick = 0; pick < 200; ++pick) {
        phrase.NewPhrase();
        // ASSERT ends the test at the first wrong pick instead of reporting up to 200 of them.
        ASSERT_EQ(phrase.GetCategory(), "Movies");
        ASSERT_EQ(phrase.GetPhrase(), "Casablanca");
    }
}

TEST_F(PickTest, FlagsAreReadAtEveryPick) {
    WriteCategories({{"Person", "person.sfp", "On"}, {"Movies", "movies.sfp", ""}});
    WritePhrases("person.sfp", {"Elvis"});
    WritePhrases("movies.sfp", {"Casablanca"});
    flags_ = OnlyMovies();
    // With two records, 0.0 draws the unselected Person record, 0.9 gives 2 * 0.9 + 1 = 2.8 and so
    // record 2, and the last 0.0 takes its phrase.
    const auto phrase = Pick({0.0f, 0.9f, 0.0f});
    EXPECT_EQ(phrase->GetCategory(), "Movies");

    // Changes the fixture's flags after the picker was built. A picker that had kept its own copy
    // would refuse Person on the next pick.
    flags_ = {.CatPerson = 1, .CatThing = 0, .CatPlace = 0, .CatMovie = 0, .CatTV = 0};
    // The mirror image of the first pick: 0.9 draws Movies, now refused, then 0.0 draws Person and
    // the last 0.0 its phrase.
    random_.Add({0.9f, 0.0f, 0.0f});
    phrase->NewPhrase();
    EXPECT_EQ(phrase->GetCategory(), "Person");
    EXPECT_EQ(phrase->GetPhrase(), "Elvis");
}

// What a stored phrase record reads as.
struct PhraseTextCase {
    const char* name;
    // The text before it is padded with spaces to the 100 bytes of a phrase record.
    std::string stored;
    std::string phrase;
};

void PrintTo(const PhraseTextCase& c, std::ostream* os) {
    *os << c.name;
}

class PhraseText : public PickTest, public testing::WithParamInterface<PhraseTextCase> {};

TEST_P(PhraseText, OnlySpacesGo) {
    WriteCategories({{"Place", "place.sfp", ""}});
    // The file is exactly one padded record, so an empty stored text becomes 100 spaces and the
    // full-length case gets no padding at all.
    WriteBytes(dir_.File("place.sfp"), PadField(GetParam().stored, PhraseRecord::kLength));
    EXPECT_EQ(Pick({0.0f, 0.0f})->GetPhrase(), GetParam().phrase);
}

// Outer spaces go, while inner double spaces, a leading tab and the single byte E9 stay. That byte
// is not valid UTF-8 on its own, so the picker must hand bytes on without checking or converting
// them.
INSTANTIATE_TEST_SUITE_P(
    Records, PhraseText,
    testing::Values(
        PhraseTextCase{"HundredSpacesAreEmpty", "", ""},
        PhraseTextCase{"LeadingGoneInnerKept", "   Gone  With The Wind", "Gone  With The Wind"},
        PhraseTextCase{"TabStays", "\tStar Wars", "\tStar Wars"},
        PhraseTextCase{"BytesAsStored", "Caf\xE9 de Flore", "Caf\xE9 de Flore"},
        PhraseTextCase{"FullHundredCharacters", std::string(100, 'A'), std::string(100, 'A')}),
    [](const auto& info) { return info.param.name; });

TEST_F(PickTest, OneRecordPhraseFileAlwaysYieldsItsPhrase) {
    WriteCategories({{"Thing", "thing.sfp", ""}});
    WritePhrases("thing.sfp", {"Rubber Duck"});
    // The top value is the critical one: 1 * 0.99999994 + 1 rounds to 2 in single precision, and a
    // record 2 does not exist.
    for (float r : {0.0f, 0.5f, kLargestBelowOne})
        EXPECT_EQ(Pick({0.0f, r})->GetPhrase(), "Rubber Duck") << "phrase r " << r;
}

TEST_F(PickTest, PhraseRecordIsDrawnFromThePhraseFileLength) {
    WriteCategories({{"Thing", "thing.sfp", ""}});
    WritePhrases("thing.sfp", {"One", "Two", "Three"});
    // 300 bytes are three records: 3 * 0.34 + 1 = 2.02, so record 2. The category file has one
    // record, so a record count taken from it would always give "One".
    EXPECT_EQ(Pick({0.0f, 0.34f})->GetPhrase(), "Two");
    EXPECT_EQ(Pick({0.0f, kLargestBelowOne})->GetPhrase(), "Three");
}

// Category files that cannot serve a pick: reported before any draw, and nothing is created.
struct CategoryFileCase {
    const char* name;
    std::optional<std::string> bytes;  // nothing: no file
    // Takes precedence over bytes: a folder is made under the file's name and no content is
    // written.
    bool folder;
    // The part of the message between the path and the closing full stop.
    const char* problem;
};

void PrintTo(const CategoryFileCase& c, std::ostream* os) {
    *os << c.name;
}

class CategoryFile : public PickTest, public testing::WithParamInterface<CategoryFileCase> {};

TEST_P(CategoryFile, ReportedAndNothingCreated) {
    const CategoryFileCase& c = GetParam();
    if (c.folder)
        std::filesystem::create_directory(dir_.File("sfcat.sfc"));
    else if (c.bytes)
        WriteBytes(dir_.File("sfcat.sfc"), *c.bytes);
    // Taken after the case's own setup, so the comparison below notices only what the pick itself
    // creates.
    const auto namesBefore = dir_.Names();

    // No draws are queued, since the file has to be rejected before a random number is needed.
    EXPECT_EQ(PickError({}), "The category file " + dir_.File("sfcat.sfc") + " " + c.problem + ".");
    // The listing is what reveals a newly created file. An empty one would pass the content check
    // below, which expects empty text for a missing file too.
    EXPECT_EQ(dir_.Names(), namesBefore);
    EXPECT_EQ(ReadBytes(dir_.File("sfcat.sfc")), c.bytes.value_or(""));
}

INSTANTIATE_TEST_SUITE_P(
    Files, CategoryFile,
    testing::Values(CategoryFileCase{"Missing", std::nullopt, false, "is missing"},
                    CategoryFileCase{"Empty", "", false, "is empty"},
                    CategoryFileCase{"Folder", std::nullopt, true, "is a folder, not a file"}),
    [](const auto& info) { return info.param.name; });

TEST_F(PickTest, NoSelectedRecordIsAnErrorNamingTheSelection) {
    WriteCategories({{"Thing", "thing.sfp", ""}, {"Person", "person.sfp", ""}});
    WritePhrases("thing.sfp", {"Toaster"});
    flags_ = {.CatPerson = 0, .CatThing = 0, .CatPlace = 0, .CatMovie = 1, .CatTV = 1};
    // 2 * 0.3 + 1 = 1.6, so all 1000 draws hit record 1; record 2 is refused only in the scan
    // afterwards. The message lists the selected names as they are stored in the file.
    EXPECT_EQ(PickError(std::vector<float>(1000, 0.3f)),
              "The category file " + dir_.File("sfcat.sfc") +
                  " has no record of the selected categories (\"Movies\", \"T.V. Shows\").");
}

TEST_F(PickTest, NoFlagAtOneEndsWithAnError) {
    WriteCategories({{"Thing", "thing.sfp", ""}});
    flags_ = {.CatPerson = 0, .CatThing = 0, .CatPlace = 0, .CatMovie = 0, .CatTV = 0};
    // The draw count is left unchecked, so this test does not settle whether the error comes
    // before or after the 1000 draws.
    EXPECT_THAT(PickError(std::vector<float>(1000, 0.3f)), HasSubstr("No category is selected"));
}

// After 1000 refused draws the pick scans the file and chooses with one more draw, each
// acceptable record by the bytes it covers: record 2 is whole (190 bytes), the partial record
// 3 has 95, so r below 2/3 takes record 2.
struct FallbackCase {
    const char* name;
    float r;
    const char* category;
};

void PrintTo(const FallbackCase& c, std::ostream* os) {
    *os << c.name;
}

class Fallback : public PickTest, public testing::WithParamInterface<FallbackCase> {};

TEST_P(Fallback, PicksAfterBadLuck) {
    std::string bytes = CategoryFileBytes(
        {{"Nothing", "none.sfp", ""}, {"Person", "person.sfp", ""}, {"Movies", "m.sfp", ""}});
    // Leaves 2 * 190 + 95 = 475 bytes. Setting starts at byte 90 of a record, so the 95 bytes
    // still hold the category and phrase file name of record 3.
    bytes.resize(2 * CategoryRecord::kLength + 95);
    WriteBytes(dir_.File("sfcat.sfc"), bytes);
    WritePhrases("person.sfp", {"Elvis"});
    WritePhrases("m.sfp", {"Casablanca"});

    std::vector<float> draws(1000, 0.0f);  // record 1 every time
    // Draw 1001 chooses among the acceptable 190 + 95 = 285 bytes: 0.66 * 285 = 188.1 falls inside
    // record 2, while 0.67 * 285 = 190.95 falls in the partial record 3.
    draws.push_back(GetParam().r);
    draws.push_back(0.0f);
    const auto phrase = Pick(draws);
    EXPECT_EQ(phrase->GetCategory(), GetParam().category);
    // 1000 refused draws, one to choose from the scan and one for the phrase.
    EXPECT_EQ(random_.Drawn(), 1002u);
}

INSTANTIATE_TEST_SUITE_P(Odds, Fallback,
                         testing::Values(FallbackCase{"FirstOfTheWhole", 0.0f, "Person"},
                                         FallbackCase{"WholeBelowTwoThirds", 0.66f, "Person"},
                                         FallbackCase{"PartialAboveTwoThirds", 0.67f, "Movies"},
                                         FallbackCase{"PartialAtTheTop", kLargestBelowOne,
                                                      "Movies"}),
                         [](const auto& info) { return info.param.name; });

// PhraseFile values that would leave the program directory.
struct UnsafeNameCase {
    const char* name;
    std::string phraseFile;
};

void PrintTo(const UnsafeNameCase& c, std::ostream* os) {
    *os << c.name;
}

class UnsafeFileName : public PickTest, public testing::WithParamInterface<UnsafeNameCase> {};

TEST_P(UnsafeFileName, ErrorNamesTheRecord) {
    WriteCategories({{"Thing", "thing.sfp", ""}, {"Person", GetParam().phraseFile, ""}});
    // 2 * 0.5 + 1 = 2 draws the record under test. One draw is enough, because the name is refused
    // before a phrase is drawn.
    const std::string message = PickError({0.5f});
    EXPECT_THAT(message, HasSubstr("Record 2 of the category file " + dir_.File("sfcat.sfc")));
    EXPECT_THAT(message, HasSubstr("\"" + GetParam().phraseFile + "\""));
}

// Backslashes and a drive letter are refused as well, although on POSIX systems they are ordinary
// file name characters.
INSTANTIATE_TEST_SUITE_P(Names, UnsafeFileName,
                         testing::Values(UnsafeNameCase{"Parent", "../x"},
                                         UnsafeNameCase{"Absolute", "/etc/passwd"},
                                         UnsafeNameCase{"WindowsUpDir", "..\\x"},
                                         UnsafeNameCase{"Drive", "C:\\x"},
                                         UnsafeNameCase{"Empty", ""}),
                         [](const auto& info) { return info.param.name; });

// A NUL would cut the message before its reason, and a line break would split it: both are
// shown as \xNN.
TEST_F(PickTest, NameControlBytesAreEscapedBeforeTheReason) {
    // The explicit length of 14 is needed, because a std::string built from the bare literal would
    // end at the NUL after "bad".
    WriteCategories({{"Person", std::string("bad\0name\r\n.sfp", 14), ""}});
    EXPECT_EQ(PickError({0.0f}),
              "Record 1 of the category file " + dir_.File("sfcat.sfc") +
                  " names no usable phrase file (\"bad\\x00name\\x0D\\x0A.sfp\"): "
                  "the phrase file name holds a NUL byte.");

    // A line break, unlike a NUL, does not rule the name out. The pick goes on to look for the
    // file, and the missing-file message escapes the byte within the path.
    WriteCategories({{"Person", "new\nline.sfp", ""}});
    EXPECT_EQ(PickError({0.0f}), "The phrase file " + dir_.File("new\\x0Aline.sfp") +
                                     ", named by record 1 of the category file " +
                                     dir_.File("sfcat.sfc") + ", is missing.");
}

// Phrase files that cannot serve a pick: reported with the record that names them.
struct PhraseFileCase {
    const char* name;
    std::optional<std::string> bytes;
    bool folder;
    const char* problem;
};

void PrintTo(const PhraseFileCase& c, std::ostream* os) {
    *os << c.name;
}

class PhraseFile : public PickTest, public testing::WithParamInterface<PhraseFileCase> {};

// Record 2 is drawn with 0.5, and no phrase draw is queued: the phrase file's length must be known
// before a record in it can be drawn, so the error comes first.
TEST_P(PhraseFile, ReportedWithRecordNotCreated) {
    const PhraseFileCase& c = GetParam();
    WriteCategories({{"Thing", "thing.sfp", ""}, {"Person", "person.sfp", ""}});
    if (c.folder)
        std::filesystem::create_directory(dir_.File("person.sfp"));
    else if (c.bytes)
        WriteBytes(dir_.File("person.sfp"), *c.bytes);
    const auto namesBefore = dir_.Names();

    EXPECT_EQ(PickError({0.5f}), "The phrase file " + dir_.File("person.sfp") +
                                     ", named by record 2 of the category file " +
                                     dir_.File("sfcat.sfc") + ", " + c.problem + ".");
    EXPECT_EQ(dir_.Names(), namesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PhraseFile,
    testing::Values(PhraseFileCase{"Missing", std::nullopt, false, "is missing"},
                    PhraseFileCase{"Empty", "", false, "is empty"},
                    PhraseFileCase{"Folder", std::nullopt, true, "is a folder, not a file"}),
    [](const auto& info) { return info.param.name; });

TEST_F(PickTest, FailedPickKeepsTheLastPick) {
    WriteCategories({{"Person", "person.sfp", ""}});
    WritePhrases("person.sfp", {"Elvis"});
    const auto phrase = Pick({0.0f, 0.0f});

    // Files are read again at each pick, so removing this one makes the next pick fail after its
    // category draw, which is why one number is queued.
    std::filesystem::remove(dir_.File("person.sfp"));
    random_.Add({0.0f});
    EXPECT_THROW(phrase->NewPhrase(), PhraseDataError);
    EXPECT_EQ(phrase->GetPhrase(), "Elvis");
    EXPECT_EQ(phrase->GetCategory(), "Person");

    // An empty category file fails before any draw, so the two calls below need nothing queued.
    WriteBytes(dir_.File("sfcat.sfc"), "");
    EXPECT_THROW(phrase->NewPhrase(), PhraseDataError);
    // The predicate wants every phrase, yet the call throws instead of returning false: false
    // means that nothing wanted is left, not that a file could not be used.
    EXPECT_THROW(phrase->NewPhraseExcept([](std::string_view) { return false; }), PhraseDataError);
    // Category and phrase must be replaced together, and only once a pick has fully succeeded;
    // otherwise a failure would leave a mixed or empty pick.
    EXPECT_EQ(phrase->GetPhrase(), "Elvis");
    EXPECT_EQ(phrase->GetCategory(), "Person");
}

// The except-pick over Person (person.sfp: "A", "B") and Movies (movies.sfp: "D"). A plain
// pick gives A and B 1/4 each and D 1/2; with B unwanted, A has 1/3 and D 2/3 of one draw.
struct ExceptCase {
    const char* name;
    float r;
    const char* phrase;
};

void PrintTo(const ExceptCase& c, std::ostream* os) {
    *os << c.name;
}

class ExceptPick : public PickTest, public testing::WithParamInterface<ExceptCase> {};

TEST_P(ExceptPick, KeepsPlainOddsInOneDraw) {
    WriteCategories({{"Person", "person.sfp", ""}, {"Movies", "movies.sfp", ""}});
    WritePhrases("person.sfp", {"A", "B"});
    WritePhrases("movies.sfp", {"D"});
    const auto phrase = Pick({0.0f, 0.0f});

    random_.Add({GetParam().r});
    // The predicate returns true for phrases to leave out. Weights stay those of a plain pick: A
    // keeps 1/4 and D 1/2 of a total of 3/4, so the border lies at 1/3, between the cases 0.33 and
    // 0.34.
    ASSERT_TRUE(phrase->NewPhraseExcept([](std::string_view text) { return text == "B"; }));
    EXPECT_EQ(phrase->GetPhrase(), GetParam().phrase);
    // Two draws from the first pick and one from this call, however many phrases are unwanted.
    EXPECT_EQ(random_.Drawn(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Odds, ExceptPick,
                         testing::Values(ExceptCase{"Bottom", 0.0f, "A"},
                                         ExceptCase{"BelowOneThird", 0.33f, "A"},
                                         ExceptCase{"AboveOneThird", 0.34f, "D"},
                                         ExceptCase{"Top", kLargestBelowOne, "D"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PickTest, ExceptPickLandsOnTheOnlyRemainingPhrase) {
    WriteCategories(
        {{"Person", "person.sfp", ""}, {"Movies", "movies.sfp", ""}, {"Movies", "movies.sfp", ""}});
    WritePhrases("person.sfp", {"Elvis", "Madonna", "Prince"});
    WritePhrases("movies.sfp", {"Casablanca", "Jaws"});
    const auto phrase = Pick({0.0f, 0.0f});
    // One wanted phrase holds all the remaining weight, so any r must land on it. From the second
    // round on it is already the current phrase, which shows that the call does not leave out the
    // current phrase by itself.
    for (float r : {0.0f, 0.5f, kLargestBelowOne}) {
        random_.Add({r});
        ASSERT_TRUE(
            phrase->NewPhraseExcept([](std::string_view text) { return text != "Madonna"; }));
        EXPECT_EQ(phrase->GetPhrase(), "Madonna");
        EXPECT_EQ(phrase->GetCategory(), "Person");
    }
}

TEST_F(PickTest, ExceptPickCountsAPartialRecordByItsBytes) {
    WriteCategories({{"Thing", "thing.sfp", ""}});
    std::string bytes = PhraseFileBytes({"Whole", "Half"});
    // Keeps 100 bytes of "Whole" and 50 of "Half", giving them weights 2/3 and 1/3. The word
    // "Half" lies within its first 50 bytes, so it still reads in full.
    bytes.resize(150);
    WriteBytes(dir_.File("thing.sfp"), bytes);
    const auto phrase = Pick({0.0f, 0.0f});
    const auto wantAll = [](std::string_view) { return false; };

    random_.Add({0.66f});
    ASSERT_TRUE(phrase->NewPhraseExcept(wantAll));
    EXPECT_EQ(phrase->GetPhrase(), "Whole");
    random_.Add({0.67f});
    ASSERT_TRUE(phrase->NewPhraseExcept(wantAll));
    EXPECT_EQ(phrase->GetPhrase(), "Half");
}

TEST_F(PickTest, ExceptAllUnwantedReturnsFalseKeepsLastPick) {
    WriteCategories({{"Person", "person.sfp", ""}, {"Movies", "movies.sfp", ""}});
    WritePhrases("person.sfp", {"Elvis"});
    WritePhrases("movies.sfp", {"Casablanca"});
    flags_ = OnlyMovies();
    const auto phrase = Pick({0.9f, 0.0f});

    // Person phrases are not offered while Person is not selected.
    EXPECT_FALSE(
        phrase->NewPhraseExcept([](std::string_view text) { return text == "Casablanca"; }));
    EXPECT_EQ(phrase->GetPhrase(), "Casablanca");
    EXPECT_EQ(phrase->GetCategory(), "Movies");
    // Still the two draws of the first pick: with nothing to choose from, no random number is
    // used.
    EXPECT_EQ(random_.Drawn(), 2u);
}

TEST_F(PickTest, ExceptPickHandsThePredicateTheStoredBytes) {
    WriteCategories({{"Place", "place.sfp", ""}});
    WritePhrases("place.sfp", {"  Caf\xE9 de Flore  "});
    const auto phrase = Pick({0.0f, 0.0f});
    std::vector<std::string> seen;
    // Refusing every phrase makes the call visit the whole file and return false, while the list
    // records what was offered.
    EXPECT_FALSE(phrase->NewPhraseExcept([&](std::string_view text) {
        seen.emplace_back(text);
        return true;
    }));
    // The predicate gets the text without its outer spaces and with byte E9 unchanged, once for
    // the single record.
    EXPECT_EQ(seen, std::vector<std::string>{"Caf\xE9 de Flore"});
}

// A file of any length holds at most its first 32767 records; the bytes past them are never read,
// so a sparse file of 40 GiB (a few kilobytes on disk) is read like one of 32767 records.
constexpr std::uintmax_t kFortyGibibytes = std::uintmax_t{40} << 30;

TEST_F(PickTest, RecordsPastTheFirst32767AreNeverAccepted) {
    std::vector<CategoryRecord> records(32767, {"Nothing", "none.sfp", ""});
    // resize appends 7233 Person records after the first 32767. Their phrase file exists, so
    // reaching any of them would make the pick succeed and the test fail.
    records.resize(40000, {"Person", "person.sfp", ""});
    WriteCategories(records);
    WritePhrases("person.sfp", {"Elvis"});
    // The top r must stop at record 32767, and the scan after the 1000 refusals must stop there
    // too.
    EXPECT_THAT(PickError(std::vector<float>(1000, kLargestBelowOne)),
                HasSubstr("has no record of the selected categories"));
}

TEST_F(PickTest, Sparse40GiBCategoryFileScansOnlyFirstRecords) {
    WriteCategories({{"Person", "person.sfp", ""}});
    // Growing the file fills it with NUL bytes, so each record after the first has a category that
    // matches no name.
    std::filesystem::resize_file(dir_.File("sfcat.sfc"), kFortyGibibytes);
    WritePhrases("person.sfp", {"Elvis"});

    // Every draw lands on a record of NUL bytes; the scan then finds record 1.
    std::vector<float> draws(1000, 0.5f);
    // The first extra draw chooses from the scan, where record 1 is the only candidate; the second
    // takes the phrase.
    draws.insert(draws.end(), {0.0f, 0.0f});
    const auto phrase = Pick(draws);
    EXPECT_EQ(phrase->GetPhrase(), "Elvis");
    EXPECT_EQ(phrase->GetCategory(), "Person");
}

TEST_F(PickTest, ExceptPickOnSparse40GiBPhraseFileVisits32767) {
    WriteCategories({{"Person", "person.sfp", ""}});
    WritePhrases("person.sfp", {"Elvis"});
    // At 100 bytes a record the file has room for about 429 million records, so a visit without
    // the limit would take far too long.
    std::filesystem::resize_file(dir_.File("person.sfp"), kFortyGibibytes);
    const auto phrase = Pick({0.0f, 0.0f});

    std::size_t offered = 0;
    random_.Add({0.5f});
    ASSERT_TRUE(phrase->NewPhraseExcept([&](std::string_view text) {
        ++offered;
        return text != "Elvis";
    }));
    EXPECT_EQ(phrase->GetPhrase(), "Elvis");
    // The NUL-filled records are offered as well, and each record exactly once: a second pass over
    // the file would raise the count.
    EXPECT_EQ(offered, 32767u);
}

}  // namespace
