// SPDX-License-Identifier: MIT
#include "ui/readable_colour.h"

#include <gtest/gtest.h>

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kDarkRed{128, 0, 0};

TEST(ContrastRatioTest, MatchesTheKnownFigures) {
    EXPECT_DOUBLE_EQ(ContrastRatio(kBlack, kWhite), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(kWhite, kBlack), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(kDarkRed, kDarkRed), 1.0);
    // What a dark desktop theme did to the captions: nearly invisible.
    EXPECT_NEAR(ContrastRatio(kDarkRed, {0x22, 0x20, 0x20}), 1.48, 0.01);
    EXPECT_NEAR(ContrastRatio(kBlack, {0x22, 0x20, 0x20}), 1.30, 0.01);
}

struct Face {
    const char* name;
    Rgb face;
};

std::ostream& operator<<(std::ostream& out, const Face& face) {
    return out << face.name;
}

// Light faces of desktops and styles: the game's own colours stay exactly.
class LightFaceTest : public ::testing::TestWithParam<Face> {};

TEST_P(LightFaceTest, KeepsTheWantedColours) {
    const Rgb face = GetParam().face;
    EXPECT_EQ(ReadableOn(face, kBlack, kWhite), kBlack);
    EXPECT_EQ(SameHueReadableOn(face, kDarkRed), kDarkRed);
}

INSTANTIATE_TEST_SUITE_P(Faces, LightFaceTest,
                         ::testing::Values(Face{"classic", {192, 192, 192}},
                                           Face{"fusion", {239, 239, 239}},
                                           Face{"white", {255, 255, 255}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Faces on which the game's colours do not read: what takes their place reads, and a red stays
// a red where a red can read.
class OtherFaceTest : public ::testing::TestWithParam<Face> {};

TEST_P(OtherFaceTest, ChoosesColoursThatRead) {
    const Rgb face = GetParam().face;
    const Rgb red = SameHueReadableOn(face, kDarkRed);
    EXPECT_GE(ContrastRatio(red, face), kReadableContrast);
    EXPECT_GE(ContrastRatio(ReadableOn(face, kBlack, kBlack), face), kReadableContrast);
}

INSTANTIATE_TEST_SUITE_P(Faces, OtherFaceTest,
                         ::testing::Values(Face{"dark", {0x22, 0x20, 0x20}},
                                           Face{"black", {0, 0, 0}}, Face{"grey", {128, 128, 128}},
                                           Face{"navy", {0, 0, 128}}, Face{"red", {200, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadableOnTest, TakesTheOtherWhereTheWantedDoesNotRead) {
    const Rgb dark{0x22, 0x20, 0x20};
    const Rgb paleText{0xe7, 0xe4, 0xe0};
    EXPECT_EQ(ReadableOn(dark, kBlack, paleText), paleText);
    // A palette whose own text does not read either: the better of black and white.
    EXPECT_EQ(ReadableOn(dark, kBlack, {0x40, 0x40, 0x40}), kWhite);
    EXPECT_EQ(ReadableOn({230, 230, 230}, kWhite, {0xe0, 0xe0, 0xe0}), kBlack);
}

TEST(SameHueReadableOnTest, LightensTheRedOnlyAsFarAsNeeded) {
    const Rgb dark{0x22, 0x20, 0x20};
    const Rgb red = SameHueReadableOn(dark, kDarkRed);
    EXPECT_EQ(red.red, 255);
    EXPECT_EQ(red.green, red.blue);
    // One level less of lightness would not read.
    EXPECT_LT(ContrastRatio({255, red.green - 1, red.blue - 1}, dark), kReadableContrast);
}

TEST(SameHueReadableOnTest, DarkensItOnAFaceTooLightForIt) {
    const Rgb pink{0xff, 0xc0, 0xc0};
    const Rgb red = SameHueReadableOn(pink, {0xff, 0x60, 0x60});
    EXPECT_GE(ContrastRatio(red, pink), kReadableContrast);
    EXPECT_GT(red.red, red.green);
    EXPECT_EQ(red.green, red.blue);
}

}  // namespace
