// SPDX-License-Identifier: MIT
// Guards the shipped phrase set in data/phrases.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <sstream>

#include "phrases/text_encoding.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/tool_run.h"
#include "tools/scaffle_pack/pack_build.h"
#include "tools/scaffle_pack/pack_check.h"
#include "tools/scaffle_pack/pack_list.h"
#include "tools/scaffle_pack/phrase_warnings.h"

namespace {

class ShippedPhrasesTest : public testing::Test {
  protected:
    void SetUp() override {
        std::vector<Finding> findings;
        plan_ = PlanPack(SCAFFLE_PHRASE_SOURCES, findings);
        ASSERT_TRUE(findings.empty()) << FormatFinding(findings.front(), false);
    }

    // Phrases of each category, Windows-1252.
    std::map<std::string, std::vector<std::string>> ByCategory() const {
        std::map<std::string, std::vector<std::string>> phrases;
        for (const auto& record : plan_.categories) {
            for (const auto& file : plan_.phraseFiles) {
                if (file.name == record.PhraseFile) {
                    auto& list = phrases[record.Category];
                    list.insert(list.end(), file.phrases.begin(), file.phrases.end());
                }
            }
        }
        return phrases;
    }

    std::vector<std::string> All() const {
        std::vector<std::string> all;
        for (const auto& file : plan_.phraseFiles)
            all.insert(all.end(), file.phrases.begin(), file.phrases.end());
        return all;
    }

    PackPlan plan_;
};

const char* const kCategoryNames[] = {"Person", "Thing", "Place", "Movies", "T.V. Shows"};

std::size_t Words(const std::string& phrase) {
    std::istringstream words(phrase);
    return static_cast<std::size_t>(std::distance(std::istream_iterator<std::string>(words),
                                                  std::istream_iterator<std::string>()));
}

TEST_F(ShippedPhrasesTest, EveryCategoryHasAtLeast300Phrases) {
    const auto phrases = ByCategory();
    for (const char* name : kCategoryNames) {
        ASSERT_TRUE(phrases.contains(name)) << name;
        EXPECT_GE(phrases.at(name).size(), 300u) << name;
    }
}

// No error and no warning of any kind, a phrase that two categories hold included.
TEST_F(ShippedPhrasesTest, CheckFindsNothingInTheSources) {
    const auto report = CheckPack(SCAFFLE_PHRASE_SOURCES);
    for (const auto& finding : report.findings)
        ADD_FAILURE() << FormatFinding(finding, true);

    const ToolRun check = RunTool({"check", SCAFFLE_PHRASE_SOURCES});
    EXPECT_EQ(check.exitCode, 0);
    EXPECT_EQ(check.err, "");
    EXPECT_NE(check.out.find("; no problem found\n"), std::string::npos) << check.out;
}

TEST_F(ShippedPhrasesTest, BuiltPackReadsBackPhraseForPhrase) {
    TempDir program;
    const auto built = BuildPack(SCAFFLE_PHRASE_SOURCES, program.Path());
    ASSERT_TRUE(built.built);
    const auto sources = ByCategory();
    for (const char* name : kCategoryNames) {
        const ListResult listed = ListPack(program.Path(), std::string(name));
        EXPECT_TRUE(listed.findings.empty()) << name;
        std::vector<std::string> expected;
        for (const auto& phrase : sources.at(name))
            expected.push_back(Cp1252ToUtf8(phrase));
        EXPECT_EQ(listed.phrases, expected) << name;
    }
}

TEST_F(ShippedPhrasesTest, FewShowsAreCalledTheSomethingShow) {
    const auto shows = ByCategory().at("T.V. Shows");
    long count = 0;
    for (const auto& phrase : shows) {
        const std::string upper = Cp1252ToUpper(phrase);
        count += upper.starts_with("THE ") && upper.ends_with(" SHOW");
    }
    EXPECT_LE(count, 4);
}

TEST_F(ShippedPhrasesTest, MostThingsAreOfTwoToFourWords) {
    const auto things = ByCategory().at("Thing");
    const auto named = std::count_if(things.begin(), things.end(), [](const std::string& phrase) {
        return Words(phrase) >= 2 && Words(phrase) <= 4;
    });
    EXPECT_GE(named * 100, static_cast<long>(things.size()) * 60);
}

// An accented letter shows from the start and is not filled by its plain letter, so only names
// of people that are spelt with one carry it.
TEST_F(ShippedPhrasesTest, OnlyNamesOfPeopleHoldAccentedLetters) {
    for (const auto& [category, phrases] : ByCategory()) {
        if (category == "Person")
            continue;
        for (const auto& phrase : phrases) {
            EXPECT_TRUE(std::none_of(phrase.begin(), phrase.end(),
                                     [](char c) { return static_cast<unsigned char>(c) >= 0xC0; }))
                << category << ": " << Cp1252ToUtf8(phrase);
        }
    }
}

TEST_F(ShippedPhrasesTest, NoPhraseIsLongerThan60Characters) {
    // One byte is one character in Windows-1252.
    for (const auto& phrase : All())
        EXPECT_LE(phrase.size(), kLongPhraseCharacters) << phrase;
}

TEST_F(ShippedPhrasesTest, SomePhrasesHoldDigitsPunctuationAndAccents) {
    const auto all = All();
    auto count = [&](auto holds) { return std::count_if(all.begin(), all.end(), holds); };
    auto holdsByte = [](auto test) {
        return [test](const std::string& phrase) {
            return std::any_of(phrase.begin(), phrase.end(),
                               [&](char c) { return test(static_cast<unsigned char>(c)); });
        };
    };
    EXPECT_GE(count(holdsByte([](unsigned char c) { return c >= '0' && c <= '9'; })), 3);
    EXPECT_GE(count(holdsByte([](unsigned char c) { return c == '\''; })), 3);
    EXPECT_GE(count(holdsByte([](unsigned char c) { return c == '-'; })), 3);
    EXPECT_GE(count(holdsByte([](unsigned char c) { return c == ':'; })), 3);
    EXPECT_GE(count(holdsByte([](unsigned char c) { return c >= 0xC0; })), 3);
}

}  // namespace
