// SPDX-License-Identifier: MIT
#include "phrases/records.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// n spaces, written out so that no expected record is built by the padding it checks.
std::string Spaces(std::size_t n) {
    return std::string(n, ' ');
}

// A stored category record, field by field.
const std::string kTvRecord = "T.V. Shows" + Spaces(20)  // Category, bytes 0-29
                              + "tv.sfp" + Spaces(54)    // PhraseFile, bytes 30-89
                              + "Off" + Spaces(97);      // Setting, bytes 90-189

TEST(CategoryRecordTest, FieldsAreReadFromTheirByteRanges) {
    const auto record = CategoryRecord::Parse(kTvRecord);
    EXPECT_EQ(record.Category, "T.V. Shows");
    EXPECT_EQ(record.PhraseFile, "tv.sfp");
    EXPECT_EQ(record.Setting, "Off");
}

// Text that runs to the last byte of each field belongs to that field alone.
TEST(CategoryRecordTest, FullFieldsEndAtTheirLastByte) {
    // A different letter fills each field, so a byte read from a neighbour would show, and without
    // spaces nothing is stripped.
    const std::string bytes = std::string(30, 'c') + std::string(60, 'f') + std::string(100, 's');
    const auto record = CategoryRecord::Parse(bytes);
    EXPECT_EQ(record.Category, std::string(30, 'c'));
    EXPECT_EQ(record.PhraseFile, std::string(60, 'f'));
    EXPECT_EQ(record.Setting, std::string(100, 's'));
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((CategoryRecord{record.Category, record.PhraseFile, record.Setting}.Serialize()),
              bytes);
}

TEST(CategoryRecordTest, SerializeWritesThe190StoredBytes) {
    const CategoryRecord record{"T.V. Shows", "tv.sfp", "Off"};
    EXPECT_EQ(record.Serialize(), kTvRecord);
}

TEST(CategoryRecordTest, ShortRecordReadsAsPaddedWithSpaces) {
    // 5 + 25 = 30 bytes fill the first field, so "th" starts at byte 30, in PhraseFile. The record
    // ends at byte 32, and the missing rest reads as spaces, which leaves Setting empty.
    const auto record = CategoryRecord::Parse(std::string("Thing") + std::string(25, ' ') + "th");
    EXPECT_EQ(record.Category, "Thing");
    EXPECT_EQ(record.PhraseFile, "th");
    EXPECT_EQ(record.Setting, "");
}

TEST(CategoryRecordTest, FieldTooLongIsRefused) {
    // One byte more than the 30 of the field. The record itself can be built; Serialize is what
    // throws.
    const CategoryRecord record{std::string(31, 'x'), "a", ""};
    EXPECT_THROW(record.Serialize(), std::length_error);
}

struct StripCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::string stored;
    std::string stripped;
};

// GoogleTest finds this through the type's namespace and prints the case's name on a failure
// instead of the struct's raw bytes.
void PrintTo(const StripCase& c, std::ostream* os) {
    *os << c.name;
}

class StripSpacesTest : public testing::TestWithParam<StripCase> {};

TEST_P(StripSpacesTest, OnlySpacesGo) {
    EXPECT_EQ(StripSpaces(GetParam().stored), GetParam().stripped);
}

// The explicit length 6 keeps the NUL in "Thing\0"; without it the string would end before the NUL
// and the case would show nothing. The lambda at the end names each test after its case, such as
// TabStays.
INSTANTIATE_TEST_SUITE_P(Fields, StripSpacesTest,
                         testing::Values(StripCase{"AllSpaces", std::string(100, ' '), ""},
                                         StripCase{"AtBothEnds", "   Place   ", "Place"},
                                         StripCase{"InnerSpacesKept", "  Gone  With The Wind ",
                                                   "Gone  With The Wind"},
                                         StripCase{"TabStays", "\tPerson ", "\tPerson"},
                                         StripCase{"NulStays", std::string("Thing\0", 6) + "  ",
                                                   std::string("Thing\0", 6)},
                                         StripCase{"Empty", "", ""}),
                         [](const auto& info) { return info.param.name; });

TEST(PhraseRecordTest, TextFillsBytes0To99FollowedBySpaces) {
    // 9 characters and 91 spaces make the 100 bytes.
    const std::string stored = "Star Wars" + Spaces(91);
    EXPECT_EQ(PhraseRecord{"Star Wars"}.Serialize(), stored);
    EXPECT_EQ(PhraseRecord::Parse(stored).PhraseText, "Star Wars");
    // 100 characters fit exactly and get no padding; one more is refused.
    EXPECT_EQ(PhraseRecord{std::string(100, 'a')}.Serialize(), std::string(100, 'a'));
    EXPECT_THROW(PhraseRecord{std::string(101, 'a')}.Serialize(), std::length_error);
}

TEST(PadFieldTest, SpacesFillTheWidthAndLongerTextIsRefused) {
    EXPECT_EQ(PadField("On", 5), "On   ");
    EXPECT_EQ(PadField("", 3), "   ");
    EXPECT_EQ(PadField("Place", 5), "Place");
    // Six letters for five places throw instead of being cut, so stored text is not shortened
    // unnoticed.
    EXPECT_THROW(PadField("Places", 5), std::length_error);
}

}  // namespace
