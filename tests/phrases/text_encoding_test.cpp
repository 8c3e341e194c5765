#include "phrases/text_encoding.h"

#include <gtest/gtest.h>

namespace {

TEST(TextEncodingTest, Cp1252BytesBecomeUtf8) {
    EXPECT_EQ(Cp1252ToUtf8("Caf\xE9"), "Caf\xC3\xA9");
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");      // euro sign
    EXPECT_EQ(Cp1252ToUtf8("a\x81z"), "a\xEF\xBF\xBDz");  // undefined byte
    EXPECT_EQ(Cp1252ToUtf8("IT'S ME"), "IT'S ME");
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

}  // namespace
