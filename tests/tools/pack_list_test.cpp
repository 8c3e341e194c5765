// SPDX-License-Identifier: MIT
#include "tools/scaffle_pack/pack_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/data_files.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/pack_fixture.h"

namespace {

using testing::HasSubstr;

// Checks that ListPack returns phrases as UTF-8 in category file order, with or without a category
// filter, and reports what it could not list. Most tests start from this pack, where a Person
// record sits between two Movies records, so filtering and ordering both show in the result.
// Problems come back as findings beside the phrases that could still be read.
void WriteTwoMoviesRecords(const TempDir& dir) {
    WriteBytes(dir.File("sfcat.sfc"), CategoryFileBytes({{"Movies", "films.sfp", "On"},
                                                         {"Person", "person.sfp", ""},
                                                         {"Movies", "more films.sfp", ""}}));
    WriteBytes(dir.File("films.sfp"), PhraseFileBytes({"Up", "  Am\xE9lie"}));
    WriteBytes(dir.File("person.sfp"), PhraseFileBytes({"Pel\xE9"}));
    WriteBytes(dir.File("more films.sfp"), PhraseFileBytes({"Big"}));
}

// The stored "  Am\xE9lie" comes back without its leading blanks and with é in UTF-8.
TEST(PackList, CategoryFilterKeepsRecordOrderAcrossItsFiles) {
    TempDir program;
    WriteTwoMoviesRecords(program);
    const auto result = ListPack(program.Path(), "Movies");
    EXPECT_TRUE(result.findings.empty());
    EXPECT_EQ(result.phrases, (std::vector<std::string>{"Up", "Amélie", "Big"}));
}

TEST(PackList, WithoutFilterEveryRecordIsListed) {
    TempDir program;
    WriteTwoMoviesRecords(program);
    EXPECT_EQ(ListPack(program.Path(), std::nullopt).phrases,
              (std::vector<std::string>{"Up", "Amélie", "Pelé", "Big"}));
}

// Movies has two records but is named once in the message.
TEST(PackList, UnknownCategoryIsReportedWithTheNamesThere) {
    TempDir program;
    WriteTwoMoviesRecords(program);
    const auto result = ListPack(program.Path(), "Films");
    EXPECT_TRUE(result.phrases.empty());
    ASSERT_EQ(result.findings.size(), 1u);
    EXPECT_EQ(result.findings[0].message,
              "no record carries the category \"Films\"; the file holds \"Movies\", \"Person\"");
}

// One unreadable file does not end the listing: "Big" from the second Movies record still arrives.
TEST(PackList, MissingPhraseFileIsReportedAndTheRestListed) {
    TempDir program;
    WriteTwoMoviesRecords(program);
    std::filesystem::remove(program.File("films.sfp"));
    const auto result = ListPack(program.Path(), "Movies");
    EXPECT_EQ(result.phrases, (std::vector<std::string>{"Big"}));
    ASSERT_EQ(result.findings.size(), 1u);
    EXPECT_EQ(result.findings[0].file, program.File("films.sfp"));
    EXPECT_THAT(result.findings[0].message, HasSubstr("there is no such file"));
}

// No file exists at that path, yet the finding is about leaving the directory, so the name is
// judged before any attempt to open it.
TEST(PackList, UnsafePhraseFileNameIsNotRead) {
    TempDir program;
    WriteBytes(program.File("sfcat.sfc"), CategoryFileBytes({{"Thing", "../secret.sfp", "On"}}));
    const auto result = ListPack(program.Path(), std::nullopt);
    EXPECT_TRUE(result.phrases.empty());
    ASSERT_EQ(result.findings.size(), 1u);
    EXPECT_EQ(result.findings[0].record, 1);
    EXPECT_THAT(result.findings[0].message, HasSubstr("leads out of the program directory"));
}

}  // namespace
