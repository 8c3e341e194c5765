// SPDX-License-Identifier: MIT
#include <QByteArray>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdint>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/ui/canvas_colour_printer.h"
#include "ui/art_resources.h"

namespace {

const QColor kWhite(255, 255, 255);
const QColor kBrown(128, 64, 0);
const QColor kBlack(0, 0, 0);
const QColor kDarkRed(128, 0, 0);
const QColor kOlive(128, 128, 0);

// Returns an empty array when the file can't be opened. The tests that index the bytes assert a
// minimum size first, which stops them in that case.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // ASSERT macros return void and can't be used in a function with a result, so the failure
        // is recorded and the function returns by itself.
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

// Reads two bytes, low byte first: D2 00 gives 210. The casts to uint8_t stop a byte of 80 or more
// from being sign-extended into the high bits. The offset isn't checked against the array's size.
std::uint32_t U16At(const QByteArray& bytes, int offset) {
    return std::uint8_t(bytes[offset]) | std::uint32_t(std::uint8_t(bytes[offset + 1])) << 8;
}

// Joins two 16-bit halves, low half first. The bytes 36 04 00 00 give 0x0436, or 1078, which is
// the pixel data offset expected of the gallows bitmap.
std::uint32_t U32At(const QByteArray& bytes, int offset) {
    return U16At(bytes, offset) | U16At(bytes, offset + 2) << 16;
}

// Nothing in this program registers the resources by hand: they must come with the library.
TEST(ArtResourcesTest, AreLinkedIntoEveryLibraryExecutable) {
    EXPECT_TRUE(QFile::exists(":/art/gallows.bmp"));
    EXPECT_TRUE(QFile::exists(":/art/scaffle.ico"));
    EXPECT_EQ(GallowsPicture().size(), QSize(210, 171));
    EXPECT_FALSE(ScaffleIcon().isNull());
}

TEST(GallowsBitmapTest, HeaderIsUncompressedBottomUp8Bit) {
    const QByteArray bmp = ReadAll(":/art/gallows.bmp");
    // The file header takes 14 bytes and the info header 40. Every fixed offset read below lies
    // inside these 54 bytes.
    ASSERT_GE(bmp.size(), 54);
    EXPECT_EQ(bmp.left(2), "BM");
    EXPECT_EQ(U32At(bmp, 2), std::uint32_t(bmp.size())) << "file size";
    EXPECT_EQ(U32At(bmp, 10), 14u + 40 + 256 * 4) << "pixel data after the palette";
    EXPECT_EQ(U32At(bmp, 14), 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(U32At(bmp, 18), 210u) << "width";
    // A top-down bitmap stores a negative height, which would read here as a huge unsigned number
    // and fail.
    EXPECT_EQ(U32At(bmp, 22), 171u) << "height, positive for bottom-up rows";
    EXPECT_EQ(U16At(bmp, 26), 1u) << "planes";
    EXPECT_EQ(U16At(bmp, 28), 8u) << "bits per pixel";
    EXPECT_EQ(U32At(bmp, 30), 0u) << "BI_RGB, no compression";
    // Each row of 210 one-byte pixels is padded to 212, so 171 rows take 36252 bytes.
    EXPECT_EQ(U32At(bmp, 34), 212u * 171) << "rows padded to 4 bytes";
    EXPECT_EQ(U32At(bmp, 46), 256u) << "palette entries";
}

TEST(GallowsBitmapTest, UsesOnlyWhiteBrownAndBlack) {
    const QImage picture(":/art/gallows.bmp");
    // Only an indexed image has a colour table to count, so a wrong format ends the test here.
    ASSERT_EQ(picture.format(), QImage::Format_Indexed8);
    EXPECT_EQ(picture.colorCount(), 256);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // pixel() looks the index up in the palette, so the colours are compared and not the
            // palette positions.
            const QColor colour(picture.pixel(x, y));
            // The assertion stops at the first wrong pixel; an expectation could report up to
            // 35910 of them.
            ASSERT_TRUE(colour == kWhite || colour == kBrown || colour == kBlack)
                << "pixel " << x << ", " << y;
        }
    }
}

// One expected pixel, used by both the gallows and the icon suites. The name becomes part of the
// test's name, so it must be unique within its suite and hold only letters, digits and
// underscores.
struct PixelCase {
    std::string name;
    int x;
    int y;
    QColor colour;
};

// GoogleTest finds this overload through the argument's namespace and prints the case by name
// instead of dumping the bytes of the struct.
void PrintTo(const PixelCase& pixel, std::ostream* out) {
    *out << pixel.name;
}

std::string PixelCaseName(const testing::TestParamInfo<PixelCase>& info) {
    return info.param.name;
}

// Each picture has its own fixture class, because the parameter lists are attached to the class:
// these cases must not run against the icon.
class GallowsPixel : public testing::TestWithParam<PixelCase> {};

TEST_P(GallowsPixel, HasPiecesColour) {
    const QImage picture(":/art/gallows.bmp");
    const PixelCase& pixel = GetParam();
    EXPECT_EQ(QColor(picture.pixel(pixel.x, pixel.y)), pixel.colour);
}

// The empty first argument leaves the suite without a prefix, giving names such as
// GallowsPixel.HasPiecesColour/BeamTopFace. Neighbouring cases pin an edge to one pixel: in row 5
// the beam top is black at x 163 and white at 164.
INSTANTIATE_TEST_SUITE_P(
    , GallowsPixel,
    testing::Values(
        PixelCase{"BeamTopFace", 120, 5, kBrown}, PixelCase{"BeamTopBackEdge", 100, 3, kBlack},
        PixelCase{"BeamTopSlantsRight", 163, 5, kBlack},
        PixelCase{"RightOfTheBeamTop", 164, 5, kWhite}, PixelCase{"BeamFrontFace", 120, 12, kBrown},
        PixelCase{"BeamFrontFaceTopEdge", 120, 7, kBlack},
        PixelCase{"BeamFrontFaceLeftEdge", 87, 12, kBlack},
        PixelCase{"BeamEndFace", 84, 10, kBrown}, PixelCase{"BeamEndFaceLeftEdge", 82, 8, kBlack},
        PixelCase{"BeamUndersideStart", 86, 17, kBlack},
        PixelCase{"BeamUnderside", 120, 17, kBlack},
        PixelCase{"BeamUndersideMeetsPost", 154, 17, kBlack},
        PixelCase{"UnderTheBeam", 100, 18, kWhite},
        PixelCase{"WhereTheFigureHangs", 100, 80, kWhite},
        PixelCase{"PostSideFaceLeft", 150, 100, kBrown},
        PixelCase{"PostSideFaceRight", 153, 100, kBrown},
        PixelCase{"PostLeftEdge", 149, 100, kBlack}, PixelCase{"PostMiddleEdge", 154, 100, kBlack},
        PixelCase{"PostFrontFace", 160, 100, kBrown},
        PixelCase{"PostFrontJoinsBeam", 160, 17, kBrown},
        PixelCase{"PostRightEdge", 165, 100, kBlack}, PixelCase{"PostFoot", 160, 145, kBlack},
        PixelCase{"PostHidesBaseBackEdge", 160, 129, kBrown},
        PixelCase{"BaseBackEdge", 100, 129, kBlack}, PixelCase{"BaseTopFace", 100, 140, kBrown},
        PixelCase{"BaseTopFaceRightOfPost", 180, 145, kBrown},
        PixelCase{"BaseFrontEdge", 100, 156, kBlack}, PixelCase{"BaseFrontFace", 100, 162, kBrown},
        PixelCase{"BaseFrontFaceBottom", 100, 168, kBlack},
        PixelCase{"BaseFrontFaceRightEdge", 206, 162, kBlack},
        PixelCase{"BaseEndFace", 10, 139, kBrown}, PixelCase{"BaseEndFaceLeftEdge", 3, 135, kBlack},
        PixelCase{"TopLeftCorner", 0, 0, kWhite}, PixelCase{"TopRightCorner", 209, 0, kWhite},
        PixelCase{"BottomLeftCorner", 0, 170, kWhite},
        PixelCase{"BottomRightCorner", 209, 170, kWhite},
        PixelCase{"BehindTheBaseRightEnd", 200, 135, kWhite}),
    PixelCaseName);

TEST(IconTest, IsOne32By32IconOf16ColoursWithAMask) {
    const QByteArray ico = ReadAll(":/art/scaffle.ico");
    // The directory header takes 6 bytes, its single entry 16, the bitmap header 40 and the
    // palette of 16 colours 64. The size is checked first so that the fixed offsets below can be
    // read.
    ASSERT_GE(ico.size(), 6 + 16 + 40 + 64);
    EXPECT_EQ(U16At(ico, 2), 1u) << "icon";
    EXPECT_EQ(U16At(ico, 4), 1u) << "one image";
    EXPECT_EQ(std::uint8_t(ico[6]), 32) << "width";
    EXPECT_EQ(std::uint8_t(ico[7]), 32) << "height";
    EXPECT_EQ(std::uint8_t(ico[8]), 16) << "colours";
    EXPECT_EQ(U16At(ico, 12), 4u) << "bits per pixel";
    // The directory entry holds the position of the image data, and the bitmap header fields below
    // are read relative to it.
    const int header = int(U32At(ico, 18));
    // The image data must run to the end of the file, with nothing after it.
    EXPECT_EQ(U32At(ico, 14), std::uint32_t(ico.size() - header)) << "image bytes";
    // An icon's bitmap header counts the colour rows and the mask rows together, 32 of each.
    EXPECT_EQ(U32At(ico, header + 8), 64u) << "colours and mask, twice the height";
    EXPECT_EQ(U16At(ico, header + 14), 4u) << "bits per pixel";
    EXPECT_EQ(U32At(ico, header + 16), 0u) << "no compression";
    // Colour and mask rows: 16 bytes of colour, 4 of mask, for each of 32 rows.
    EXPECT_EQ(ico.size() - header, 40 + 16 * 4 + 32 * (16 + 4));
}

TEST(IconTest, QtReadsItAt32By32) {
    const QIcon icon = ScaffleIcon();
    ASSERT_FALSE(icon.isNull());
    // The icon is built by the library function, while the image below is decoded straight from
    // the resource, so both ways of loading are covered.
    EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
    const QImage image(":/art/scaffle.ico");
    EXPECT_EQ(image.size(), QSize(32, 32));
    // The mask has to arrive as transparency; an image without alpha would draw an opaque square.
    EXPECT_TRUE(image.hasAlphaChannel());
}

TEST(IconTest, ShowsOnlyBlackDarkRedAndOliveOnTransparency) {
    // ARGB32 gives every pixel an explicit alpha, whatever format the icon reader returned.
    const QImage image = QImage(":/art/scaffle.ico").convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QColor colour = image.pixelColor(x, y);
            // The colour stored behind a fully transparent pixel can't be seen, so it isn't
            // checked.
            if (colour.alpha() == 0) {
                continue;
            }
            // A one-bit mask has no partial transparency, so a pixel that isn't clear must be
            // fully opaque.
            ASSERT_EQ(colour.alpha(), 255) << "pixel " << x << ", " << y;
            colour.setAlpha(255);
            ASSERT_TRUE(colour == kBlack || colour == kDarkRed || colour == kOlive)
                << "pixel " << x << ", " << y;
        }
    }
}

// Serves as a marker in the case list: IconPixel looks at its zero alpha and ignores its black.
const QColor kTransparent(0, 0, 0, 0);

class IconPixel : public testing::TestWithParam<PixelCase> {};

TEST_P(IconPixel, HasPiecesColour) {
    const QImage image = QImage(":/art/scaffle.ico").convertToFormat(QImage::Format_ARGB32);
    const PixelCase& pixel = GetParam();
    const QColor colour = image.pixelColor(pixel.x, pixel.y);
    // A transparent case compares alpha alone; any other case compares the whole colour, including
    // full alpha.
    if (pixel.colour.alpha() == 0) {
        EXPECT_EQ(colour.alpha(), 0);
    } else {
        EXPECT_EQ(colour, pixel.colour);
    }
}

// Pairs of cases check the alternating colours, olive at x 12 and dark red at 13 on the beam, and
// the outline, black at x 16 and clear at 17 beside the head.
INSTANTIATE_TEST_SUITE_P(
    , IconPixel,
    testing::Values(
        PixelCase{"TopLeftCorner", 0, 0, kTransparent},
        PixelCase{"LeftOfTheBeam", 10, 1, kTransparent},
        PixelCase{"BetweenFigureAndPost", 21, 15, kTransparent},
        PixelCase{"RightOfThePost", 29, 10, kTransparent},
        PixelCase{"BeamOutlineLeftEnd", 11, 0, kBlack},
        PixelCase{"BeamOutlineRightEnd", 27, 0, kBlack}, PixelCase{"BeamUnderside", 20, 2, kBlack},
        PixelCase{"BeamOlive", 12, 1, kOlive}, PixelCase{"BeamDarkRed", 13, 1, kDarkRed},
        PixelCase{"PostLeftOutline", 25, 15, kBlack}, PixelCase{"PostRightOutline", 27, 15, kBlack},
        PixelCase{"PostDarkRed", 26, 10, kDarkRed}, PixelCase{"PostOlive", 26, 11, kOlive},
        PixelCase{"BaseTopOutline", 5, 28, kBlack},
        PixelCase{"BaseBottomLeftCorner", 0, 31, kBlack},
        PixelCase{"BaseBottomRightCorner", 31, 31, kBlack},
        PixelCase{"BaseDarkRed", 5, 29, kDarkRed}, PixelCase{"BaseOlive", 6, 29, kOlive},
        PixelCase{"Rope", 14, 4, kBlack}, PixelCase{"HeadLeftEdge", 12, 8, kBlack},
        PixelCase{"HeadRightEdge", 16, 8, kBlack}, PixelCase{"BesideTheHead", 17, 8, kTransparent},
        PixelCase{"Body", 14, 15, kBlack}, PixelCase{"LeftHand", 10, 16, kBlack},
        PixelCase{"RightHand", 18, 16, kBlack}, PixelCase{"LeftFoot", 10, 25, kBlack},
        PixelCase{"RightFoot", 18, 25, kBlack}, PixelCase{"BelowTheFeet", 14, 26, kTransparent}),
    PixelCaseName);

// One generator program with the picture it has to reproduce. The format is stated because the
// test writes to a file named "generated", which has no suffix to tell it.
struct GeneratorCase {
    std::string name;
    QString program;
    QString committed;
    const char* format;
};

void PrintTo(const GeneratorCase& generator, std::ostream* out) {
    *out << generator.name;
}

// Both tests below run once for each generator, so a new generator needs only another case in the
// list.
class GeneratorTest : public testing::TestWithParam<GeneratorCase> {};

// Pixels, not bytes: another Qt may encode the same picture a little differently.
TEST_P(GeneratorTest, RemakesTheCommittedPicture) {
    // The directory and the files in it are removed when this object goes out of scope, also after
    // a failed assertion.
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString output = directory.filePath("generated");
    QProcess generator;
    // The output path is the program's only argument. start() returns at once, so the exit code
    // and the file mean nothing until the wait below has succeeded.
    generator.start(GetParam().program, {output});
    // False when the program couldn't be started or ran past the default time limit of 30 seconds.
    ASSERT_TRUE(generator.waitForFinished());
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
    const QImage committed = QImage(GetParam().committed).convertToFormat(QImage::Format_ARGB32);
    // Two null images would have equal sizes and no pixels to compare, so the test would pass
    // without this check.
    ASSERT_FALSE(committed.isNull());
    const QImage generated =
        QImage(output, GetParam().format).convertToFormat(QImage::Format_ARGB32);
    // Also catches an output that couldn't be decoded, since a null image has size 0 by 0. The
    // loops index both images by the committed size and need them equal.
    ASSERT_EQ(generated.size(), committed.size());
    for (int y = 0; y < committed.height(); ++y) {
        for (int x = 0; x < committed.width(); ++x) {
            ASSERT_EQ(generated.pixel(x, y), committed.pixel(x, y))
                << "pixel " << x << ", " << y
                << ": rebuild the committed file with the target scaffle_regenerate_art";
        }
    }
}

TEST_P(GeneratorTest, NamesTheFileItCannotCreate) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    // The folder is deliberately not created, so the program can't open its output file.
    const QString output = directory.filePath("missing-folder/generated");
    QProcess generator;
    generator.start(GetParam().program, {output});
    ASSERT_TRUE(generator.waitForFinished());
    EXPECT_EQ(generator.exitCode(), 1);
    // The message must hold the full path it was given, compared as UTF-8 bytes.
    EXPECT_TRUE(generator.readAllStandardError().contains(output.toUtf8()));
}

// The committed pictures are read from a directory on disk and not from the linked resources. The
// macros must expand to string literals, because the file names are joined to them by literal
// concatenation.
INSTANTIATE_TEST_SUITE_P(Art, GeneratorTest,
                         testing::Values(GeneratorCase{"Gallows", SCAFFLE_GENERATE_GALLOWS,
                                                       SCAFFLE_ART_DIR "/gallows.bmp", "bmp"},
                                         GeneratorCase{"Icon", SCAFFLE_GENERATE_ICON,
                                                       SCAFFLE_ART_DIR "/scaffle.ico", "ico"}),
                         [](const testing::TestParamInfo<GeneratorCase>& info) {
                             // PixelCaseName takes the other parameter type, so this suite names
                             // its cases itself, as in
                             // Art/GeneratorTest.RemakesTheCommittedPicture/Icon.
                             return info.param.name;
                         });

}  // namespace
