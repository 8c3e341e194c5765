/*
 * Checks that the paths of the category, phrase and wave files are built from one program
 * directory, here a fixed one with a space in its name. The expected values are plain strings, and
 * none of these files has to exist.
 */
#include "phrases/data_paths.h"

#include <gtest/gtest.h>

namespace {

const DataPaths kPaths(std::string("/opt/scaffle 95"));

TEST(DataPathsTest, CategoryFileIsSfcatInTheProgramDirectory) {
    EXPECT_EQ(kPaths.CategoryFile(), "/opt/scaffle 95/sfcat.sfc");
}

TEST(DataPathsTest, PhraseFileOfARecordLiesInTheProgramDirectoryWithSlashes) {
    const PhraseFileLocation plain = kPaths.PhraseFile("tv.sfp");
    EXPECT_EQ(plain.path, "/opt/scaffle 95/tv.sfp");
    EXPECT_FALSE(plain.problem);
    // A stored name may use backslashes between folders; they come out as slashes.
    EXPECT_EQ(kPaths.PhraseFile("packs\\tv.sfp").path, "/opt/scaffle 95/packs/tv.sfp");
}

TEST(DataPathsTest, PhraseFileNameLeadingOutsideGetsNoPathButItsProblem) {
    // A parent folder, an absolute path and an empty name each give an empty path with the problem
    // set, so callers can tell refusal from a location.
    for (const char* name : {"../tv.sfp", "/etc/passwd", ""}) {
        const PhraseFileLocation location = kPaths.PhraseFile(name);
        EXPECT_EQ(location.path, "") << name;
        EXPECT_TRUE(location.problem) << name;
    }
    EXPECT_EQ(kPaths.PhraseFile("../tv.sfp").problem,
              "the phrase file name leads out of the program directory");
}

TEST(DataPathsTest, WaveFileLiesInTheProgramDirectory) {
    EXPECT_EQ(kPaths.WaveFile("clap.wav"), "/opt/scaffle 95/clap.wav");
}

}  // namespace
