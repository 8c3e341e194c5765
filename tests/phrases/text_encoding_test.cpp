// SPDX-License-Identifier: MIT
#include "phrases/text_encoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(TextEncoding, Cp1252BytesBecomeUtf8) {
    EXPECT_EQ(Cp1252ToUtf8("Caf\xE9"), "Caf\xC3\xA9");
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");      // euro sign
    // Byte 0x81 has no Windows-1252 character, so U+FFFD takes its place while the text around it
    // is kept.
    EXPECT_EQ(Cp1252ToUtf8("a\x81z"), "a\xEF\xBF\xBDz");  // undefined byte
    EXPECT_EQ(Cp1252ToUtf8("IT'S ME"), "IT'S ME");
}

TEST(TextEncoding, EveryAsciiByteStaysItself) {
    // Starts at byte 0, so the text holds a NUL; std::string carries its length, so nothing is cut
    // off there.
    std::string ascii;
    for (int byte = 0; byte < 0x80; ++byte)
        ascii += static_cast<char>(byte);
    EXPECT_EQ(Cp1252ToUtf8(ascii), ascii);
    // Past the ASCII range the whole text is converted, its ASCII part included.
    EXPECT_EQ(Cp1252ToUtf8(ascii + "\xE9"), ascii + "\xC3\xA9");
}

TEST(TextEncoding, Utf8BecomesCp1252OrNothing) {
    EXPECT_EQ(Utf8ToCp1252("Caf\xC3\xA9"), std::optional<std::string>("Caf\xE9"));
    EXPECT_EQ(Utf8ToCp1252("\xE2\x82\xAC"), std::optional<std::string>("\x80"));
    EXPECT_EQ(Utf8ToCp1252("\xE2\x98\x83"), std::nullopt);  // snowman
    EXPECT_EQ(Utf8ToCp1252("\xC3"), std::nullopt);          // truncated sequence
}

// The 27 characters of 0x80-0x9F that are not Latin-1, by byte.
TEST(TextEncoding, DefinedBytesRoundTripUndefinedOnesDoNot) {
    const std::vector<std::pair<unsigned char, std::string>> high = {
        {0x80, "\u20AC"}, {0x82, "\u201A"}, {0x83, "\u0192"}, {0x84, "\u201E"}, {0x85, "\u2026"},
        {0x86, "\u2020"}, {0x87, "\u2021"}, {0x88, "\u02C6"}, {0x89, "\u2030"}, {0x8A, "\u0160"},
        {0x8B, "\u2039"}, {0x8C, "\u0152"}, {0x8E, "\u017D"}, {0x91, "\u2018"}, {0x92, "\u2019"},
        {0x93, "\u201C"}, {0x94, "\u201D"}, {0x95, "\u2022"}, {0x96, "\u2013"}, {0x97, "\u2014"},
        {0x98, "\u02DC"}, {0x99, "\u2122"}, {0x9A, "\u0161"}, {0x9B, "\u203A"}, {0x9C, "\u0153"},
        {0x9E, "\u017E"}, {0x9F, "\u0178"}};
    for (const auto& [byte, utf8] : high) {
        const std::string cp1252(1, static_cast<char>(byte));
        EXPECT_EQ(Cp1252ToUtf8(cp1252), utf8) << int{byte};
        EXPECT_EQ(Utf8ToCp1252(utf8), std::optional<std::string>(cp1252)) << int{byte};
    }
    // The counter is an int because an unsigned char would wrap from 0xFF to 0 and the loop would
    // never end.
    for (int byte = 0xA0; byte <= 0xFF; ++byte) {
        const std::string cp1252(1, static_cast<char>(byte));
        // From 0xA0 up, byte and code point are the same number, so the UTF-8 can be computed:
        // 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
        const std::string latin1{static_cast<char>(0xC0 | (byte >> 6)),
                                 static_cast<char>(0x80 | (byte & 0x3F))};
        EXPECT_EQ(Cp1252ToUtf8(cp1252), latin1) << byte;
        EXPECT_EQ(Utf8ToCp1252(latin1), std::optional<std::string>(cp1252)) << byte;
    }
    for (const char undefined : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'}) {
        EXPECT_EQ(Cp1252ToUtf8(std::string(1, undefined)), "\xEF\xBF\xBD");
        // Their C1 code points are no Windows-1252 characters, and neither is U+FFFD.
        const auto byte = static_cast<unsigned char>(undefined);
        // In 0x80-0xBF the trail byte equals the code point, so U+0081 is simply C2 81.
        const std::string c1{static_cast<char>(0xC2), static_cast<char>(byte)};
        EXPECT_EQ(Utf8ToCp1252(c1), std::nullopt) << int{byte};
    }
    EXPECT_EQ(Utf8ToCp1252("\xEF\xBF\xBD"), std::nullopt);
}

TEST(TextEncoding, InvisibleNonCp1252CharactersHaveNoForm) {
    // The A alone would convert, so one character without a Windows-1252 byte refuses the whole
    // text. The last four bytes decode to U+E0041.
    EXPECT_EQ(Utf8ToCp1252("A\xF3\xA0\x81\x81"), std::nullopt);  // tag latin capital A
    // The literal is split because a hex escape takes every hex digit that follows; joined, the A
    // would become part of \xBF.
    EXPECT_EQ(Utf8ToCp1252("\xEF\xBB\xBF"
                           "A"),
              std::nullopt);  // byte-order mark
}

TEST(TextEncoding, Utf8SequenceAtGivesLengthAndCodePoint) {
    struct Case {
        std::string bytes;
        std::size_t length;
        char32_t codePoint;
    };
    // The z after the two-byte letter must not count towards the length: only the sequence at the
    // start is measured. The last case is the highest Unicode code point.
    for (const Case& c : std::vector<Case>{{"A", 1, U'A'},
                                           {"\xC3\xA9z", 2, 0xE9},
                                           {"\xE2\x82\xAC", 3, 0x20AC},
                                           {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF}}) {
        // Reset for each case, so a value left by the previous one cannot satisfy the check.
        char32_t codePoint = 0;
        EXPECT_EQ(Utf8SequenceAt(c.bytes, codePoint), c.length) << c.bytes;
        EXPECT_EQ(codePoint, c.codePoint) << c.bytes;
    }
    char32_t unused = 0;
    // Length 0 reports that no valid sequence starts here: empty text, a lone trail byte, a cut
    // sequence, an overlong form of U+0000 and a five-byte lead. The code point is not checked
    // after such a result.
    for (const std::string bytes : {"", "\x80", "\xC3", "\xE0\x80\x80", "\xF8\x88\x80\x80\x80"})
        EXPECT_EQ(Utf8SequenceAt(bytes, unused), 0u) << bytes;
}

TEST(TextEncoding, UpperCaseCoversAccentedLetters) {
    EXPECT_EQ(Cp1252ToUpper("it's me"), "IT'S ME");
    // No single offset works: 0xE9 - 0x20 is 0xC9, but 0xFF - 0x20 would be 0xDF, the sharp s, so
    // 0xFF must map to 0x9F. Likewise 0x9A goes to 0x8A.
    EXPECT_EQ(Cp1252ToUpper("caf\xE9 \xFF\x9A"), "CAF\xC9 \x9F\x8A");
    EXPECT_EQ(Cp1252ToUpper("\xF7\xDF"), "\xF7\xDF");  // division sign and sharp s stay
}

struct PrintableCase {
    // Used as the suffix of the generated test name, so it must be unique and free of spaces and
    // punctuation.
    const char* name;
    std::string bytes;
    std::string shown;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Failures then show the case name.
void PrintTo(const PrintableCase& c, std::ostream* os) {
    *os << c.name;
}

class PrintableName : public testing::TestWithParam<PrintableCase> {};

TEST_P(PrintableName, EscapesAllButText) {
    EXPECT_EQ(PrintableFileName(GetParam().bytes), GetParam().shown);
}

// Bytes that form no valid UTF-8 are escaped one by one, in capital hex: in CutSequence E2 and 82
// are escaped and the z stays. C1ControlAsUtf8 is valid UTF-8 but a control character, so it is
// escaped too. NulByte passes its length, 3, since the literal alone would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Names, PrintableName,
    testing::Values(PrintableCase{"PlainAscii", "/games/scaffle/sfcat.sfc",
                                  "/games/scaffle/sfcat.sfc"},
                    PrintableCase{"MarkupIsText", "<h1>BIG</h1>.sfp", "<h1>BIG</h1>.sfp"},
                    PrintableCase{"Utf8Accent", "caf\xC3\xA9", "caf\xC3\xA9"},
                    PrintableCase{"FourByteUtf8", "\xF0\x9F\x98\x80.sfp", "\xF0\x9F\x98\x80.sfp"},
                    PrintableCase{"Latin1Accent", "caf\xE9", "caf\\xE9"},
                    PrintableCase{"NulByte", std::string("a\0b", 3), "a\\x00b"},
                    PrintableCase{"LineBreak", "a\r\nb", "a\\x0D\\x0Ab"},
                    PrintableCase{"TabAndDelete", "\t\x7F", "\\x09\\x7F"},
                    PrintableCase{"C1ControlAsUtf8", "\xC2\x85", "\\xC2\\x85"},
                    PrintableCase{"Overlong", "\xC0\xAF", "\\xC0\\xAF"},
                    PrintableCase{"Surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
                    PrintableCase{"BeyondU10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
                    PrintableCase{"CutSequence", "\xE2\x82z", "\\xE2\\x82z"},
                    PrintableCase{"LoneTrailByte", "\x80", "\\x80"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
