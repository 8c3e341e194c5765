// SPDX-License-Identifier: MIT
// Guards the shipped phrase set in data/phrases.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "tools/scaffle_pack/pack_build.h"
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

TEST_F(ShippedPhrasesTest, EveryCategoryHasAtLeast150Phrases) {
    const auto phrases = ByCategory();
    for (const char* name : {"Person", "Thing", "Place", "Movies", "T.V. Shows"}) {
        ASSERT_TRUE(phrases.contains(name)) << name;
        EXPECT_GE(phrases.at(name).size(), 150u) << name;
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
