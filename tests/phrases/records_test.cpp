#include "phrases/records.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

std::string CategoryBytes(std::string_view category, std::string_view file,
                          std::string_view setting) {
    return PadField(category, 30) + PadField(file, 60) + PadField(setting, 100);
}

TEST(CategoryRecordTest, FieldsAreReadFromTheirByteRanges) {
    const auto record = CategoryRecord::Parse(CategoryBytes("Person", "person.sfp", "On"));
    EXPECT_EQ(record.Category, "Person");
    EXPECT_EQ(record.PhraseFile, "person.sfp");
    EXPECT_EQ(record.Setting, "On");
}

TEST(CategoryRecordTest, SerializeWritesThe190StoredBytes) {
    const CategoryRecord record{"T.V. Shows", "tv.sfp", "Off"};
    const std::string bytes = record.Serialize();
    ASSERT_EQ(bytes.size(), 190u);
    EXPECT_EQ(bytes, CategoryBytes("T.V. Shows", "tv.sfp", "Off"));
    EXPECT_EQ(bytes.substr(90, 3), "Off");
    EXPECT_EQ(bytes.substr(30, 6), "tv.sfp");
}

TEST(CategoryRecordTest, ShortRecordReadsAsPaddedWithSpaces) {
    const auto record = CategoryRecord::Parse(std::string("Thing") + std::string(25, ' ') + "th");
    EXPECT_EQ(record.Category, "Thing");
    EXPECT_EQ(record.PhraseFile, "th");
    EXPECT_EQ(record.Setting, "");
}

TEST(CategoryRecordTest, FieldTooLongIsRefused) {
    const CategoryRecord record{std::string(31, 'x'), "a", ""};
    EXPECT_THROW(record.Serialize(), std::length_error);
}

struct StripCase {
    const char* name;
    std::string stored;
    std::string stripped;
};

void PrintTo(const StripCase& c, std::ostream* os) {
    *os << c.name;
}

class StripSpacesTest : public testing::TestWithParam<StripCase> {};

TEST_P(StripSpacesTest, OnlySpacesAreStripped) {
    EXPECT_EQ(StripSpaces(GetParam().stored), GetParam().stripped);
}

INSTANTIATE_TEST_SUITE_P(Fields, StripSpacesTest,
                         testing::Values(StripCase{"AllSpaces", std::string(100, ' '), ""},
                                         StripCase{"LeadingAndTrailing", "   Place   ", "Place"},
                                         StripCase{"InnerSpacesKept", "  Gone  With The Wind ",
                                                   "Gone  With The Wind"},
                                         StripCase{"TabStays", "\tPerson ", "\tPerson"},
                                         StripCase{"NulStays", std::string("Thing\0", 6) + "  ",
                                                   std::string("Thing\0", 6)},
                                         StripCase{"Empty", "", ""}),
                         [](const auto& info) { return info.param.name; });

TEST(PhraseRecordTest, RoundTripKeepsTheTextAndPadsTo100Bytes) {
    const PhraseRecord record{"Star Wars"};
    const std::string bytes = record.Serialize();
    ASSERT_EQ(bytes.size(), 100u);
    EXPECT_EQ(PhraseRecord::Parse(bytes).PhraseText, "Star Wars");
    EXPECT_THROW(PhraseRecord{std::string(101, 'a')}.Serialize(), std::length_error);
}

}  // namespace
