// SPDX-License-Identifier: MIT
#include "storage/phrase_file_name.h"

#include <gtest/gtest.h>

namespace {

// Pins down which phrase file names are accepted, how a name is joined to its folder, and how
// different spellings fold into one key. The table of names runs through one parameterized test,
// while the path and key tests call their functions directly.
struct NameCase {
    const char* name;
    std::string phraseFile;
    bool safe;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is reported by its name.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class PhraseFileName : public testing::TestWithParam<NameCase> {};

TEST_P(PhraseFileName, SafeOnlyInside) {
    EXPECT_EQ(!PhraseFileNameProblem(GetParam().phraseFile).has_value(), GetParam().safe);
}

// Two dots are refused only as a whole step: "a..b.sfp" passes, while "packs/../../tv.sfp" enters
// one folder and climbs two. The Nul case passes its length, 7, because construction from the bare
// literal would stop at "tv".
INSTANTIATE_TEST_SUITE_P(
    Names, PhraseFileName,
    testing::Values(NameCase{"Plain", "tv.sfp", true}, NameCase{"Subfolder", "packs/tv.sfp", true},
                    NameCase{"WindowsSubfolder", "packs\\tv.sfp", true},
                    NameCase{"DotsInName", "a..b.sfp", true},
                    NameCase{"CurrentFolderStep", "./tv.sfp", true}, NameCase{"Empty", "", false},
                    NameCase{"Absolute", "/etc/passwd", false},
                    NameCase{"WindowsAbsolute", "\\tv.sfp", false},
                    NameCase{"Drive", "C:tv.sfp", false}, NameCase{"Parent", "../tv.sfp", false},
                    NameCase{"ParentInside", "packs/../../tv.sfp", false},
                    NameCase{"WindowsParent", "packs\\..\\..\\tv.sfp", false},
                    NameCase{"ParentAtEnd", "packs/..", false},
                    NameCase{"FolderOnly", "packs/", false},
                    NameCase{"Nul", std::string("tv\0.sfp", 7), false}),
    [](const auto& info) { return info.param.name; });

TEST(PhraseFilePath, BackslashesBecomeSlashes) {
    EXPECT_EQ(PhraseFilePath("/opt/game", "packs\\tv.sfp"), "/opt/game/packs/tv.sfp");
    EXPECT_EQ(PhraseFilePath("/opt/game", "tv.sfp"), "/opt/game/tv.sfp");
}

// Two names for one file share a key, so the file is read and reported once.
TEST(PhraseFileKey, SeparatorsAndCurrentFolderStepsFold) {
    EXPECT_EQ(PhraseFileKey("packs\\tv.sfp"), "packs/tv.sfp");
    EXPECT_EQ(PhraseFileKey("./packs/./tv.sfp"), "packs/tv.sfp");
    EXPECT_EQ(PhraseFileKey("tv.sfp"), "tv.sfp");
    // The folder stays in the key, so files of the same name in different folders remain distinct.
    EXPECT_NE(PhraseFileKey("packs/tv.sfp"), PhraseFileKey("tv.sfp"));
}

}  // namespace
