// SPDX-License-Identifier: MIT
#include "phrases/text_encoding.h"

#include <gtest/gtest.h>

namespace {

TEST(TextEncodingTest, Cp1252BytesBecomeUtf8) {
    EXPECT_EQ(Cp1252ToUtf8("Caf\xE9"), "Caf\xC3\xA9");
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");      // euro sign
    EXPECT_EQ(Cp1252ToUtf8("a\x81z"), "a\xEF\xBF\xBDz");  // undefined byte
    EXPECT_EQ(Cp1252ToUtf8("IT'S ME"), "IT'S ME");
}

TEST(TextEncodingTest, EveryAsciiByteStaysItself) {
    std::string ascii;
    for (int byte = 0; byte < 0x80; ++byte)
        ascii += static_cast<char>(byte);
    EXPECT_EQ(Cp1252ToUtf8(ascii), ascii);
    // Past the ASCII range the whole text is converted, its ASCII part included.
    EXPECT_EQ(Cp1252ToUtf8(ascii + "\xE9"), ascii + "\xC3\xA9");
}

TEST(TextEncodingTest, Utf8BecomesCp1252OrNothing) {
    EXPECT_EQ(Utf8ToCp1252("Caf\xC3\xA9"), std::optional<std::string>("Caf\xE9"));
    EXPECT_EQ(Utf8ToCp1252("\xE2\x82\xAC"), std::optional<std::string>("\x80"));
    EXPECT_EQ(Utf8ToCp1252("\xE2\x98\x83"), std::nullopt);  // snowman
    EXPECT_EQ(Utf8ToCp1252("\xC3"), std::nullopt);          // truncated sequence
}

TEST(TextEncodingTest, UpperCaseCoversAccentedLetters) {
    EXPECT_EQ(Cp1252ToUpper("it's me"), "IT'S ME");
    EXPECT_EQ(Cp1252ToUpper("caf\xE9 \xFF\x9A"), "CAF\xC9 \x9F\x8A");
    EXPECT_EQ(Cp1252ToUpper("\xF7\xDF"), "\xF7\xDF");  // division sign and sharp s stay
}

struct PrintableCase {
    const char* name;
    std::string bytes;
    std::string shown;
};

void PrintTo(const PrintableCase& c, std::ostream* os) {
    *os << c.name;
}

class PrintableFileNameTest : public testing::TestWithParam<PrintableCase> {};

TEST_P(PrintableFileNameTest, ValidUtf8StaysAndEverythingElseIsEscaped) {
    EXPECT_EQ(PrintableFileName(GetParam().bytes), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PrintableFileNameTest,
    testing::Values(
        PrintableCase{"PlainAscii", "/games/scaffle/sfcat.sfc", "/games/scaffle/sfcat.sfc"},
        PrintableCase{"MarkupIsJustText", "<h1>BIG</h1>.sfp", "<h1>BIG</h1>.sfp"},
        PrintableCase{"Utf8Accent", "caf\xC3\xA9", "caf\xC3\xA9"},
        PrintableCase{"FourByteCharacter", "\xF0\x9F\x98\x80.sfp", "\xF0\x9F\x98\x80.sfp"},
        PrintableCase{"Latin1Accent", "caf\xE9", "caf\\xE9"},
        PrintableCase{"NulByte", std::string("a\0b", 3), "a\\x00b"},
        PrintableCase{"LineBreak", "a\r\nb", "a\\x0D\\x0Ab"},
        PrintableCase{"TabAndDelete", "\t\x7F", "\\x09\\x7F"},
        PrintableCase{"C1ControlAsUtf8", "\xC2\x85", "\\xC2\\x85"},
        PrintableCase{"Overlong", "\xC0\xAF", "\\xC0\\xAF"},
        PrintableCase{"Surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        PrintableCase{"PastTheLastCodePoint", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        PrintableCase{"CutSequenceThenAscii", "\xE2\x82z", "\\xE2\\x82z"},
        PrintableCase{"StrayContinuation", "\x80", "\\x80"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
