// SPDX-License-Identifier: MIT
// Guards the shipped phrase set in data/phrases.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "phrases/text_encoding.h"
#include "tests/support/data_files.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/tool_run.h"
#include "tools/scaffle_pack/pack_build.h"
#include "tools/scaffle_pack/pack_check.h"
#include "tools/scaffle_pack/pack_list.h"
#include "tools/scaffle_pack/phrase_warnings.h"

namespace {

// Holds the phrase sources at SCAFFLE_PHRASE_SOURCES to rules of content: how many phrases, how
// long, which letters, and how each source opens. SetUp plans the pack anew before every TEST_F
// and fails on a finding, so the tests work on a plan without one. ByCategory and All both read
// plan_, the first by joining category records to phrase files, the second file by file. Phrases
// stay in Windows-1252 and become UTF-8 for messages and for the comparison with ListPack. The two
// ShippedPhrasesRule tests try the helper functions on made-up text and need no plan.
class ShippedPhrases : public testing::Test {
  protected:
    void SetUp() override {
        std::vector<Finding> findings;
        plan_ = PlanPack(SCAFFLE_PHRASE_SOURCES, findings);
        // The message is built only on failure, so front() is not called on an empty vector. A
        // fatal failure in SetUp also keeps the test's body from running.
        ASSERT_TRUE(findings.empty()) << FormatFinding(findings.front(), false);
    }

    // Phrases of each category, Windows-1252.
    std::map<std::string, std::vector<std::string>> ByCategory() const {
        std::map<std::string, std::vector<std::string>> phrases;
        // Matches each record to its file by exact name. Two records of one category add to the
        // same list, and a file named by two categories appears under both. A category without a
        // matching file gets no key at all, so at() on it throws.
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

    // Takes each phrase file once, whatever the category records say.
    std::vector<std::string> All() const {
        std::vector<std::string> all;
        for (const auto& file : plan_.phraseFiles)
            all.insert(all.end(), file.phrases.begin(), file.phrases.end());
        return all;
    }

    PackPlan plan_;
};

// These spellings serve as map keys and as the argument of ListPack, so they must match the pack's
// own to the letter.
const char* const kCategoryNames[] = {"Person", "Thing", "Place", "Movies", "T.V. Shows"};

// Counts runs of characters between white space: "Toy Story 2" has 3 words, "Spider-Man" has 1 and
// an empty phrase 0.
std::size_t Words(const std::string& phrase) {
    std::istringstream words(phrase);
    return static_cast<std::size_t>(std::distance(std::istream_iterator<std::string>(words),
                                                  std::istream_iterator<std::string>()));
}

TEST_F(ShippedPhrases, EveryCategoryHasAtLeast300Phrases) {
    const auto phrases = ByCategory();
    for (const char* name : kCategoryNames) {
        // Checked before at(), which would throw and hide the name of the missing category.
        ASSERT_TRUE(phrases.contains(name)) << name;
        EXPECT_GE(phrases.at(name).size(), 300u) << name;
    }
}

// No error and no warning of any kind, a phrase that two categories hold included.
TEST_F(ShippedPhrases, CheckFindsNothingInTheSources) {
    // Checks the sources twice: by the library call, which gives every finding a failure of its
    // own, and by the program, for its exit status and text.
    const auto report = CheckPack(SCAFFLE_PHRASE_SOURCES);
    for (const auto& finding : report.findings)
        ADD_FAILURE() << FormatFinding(finding, true);

    const ToolRun check = RunTool({"check", SCAFFLE_PHRASE_SOURCES});
    EXPECT_EQ(check.exitCode, 0);
    EXPECT_EQ(check.err, "");
    EXPECT_NE(check.out.find("; no problem found\n"), std::string::npos) << check.out;
}

TEST_F(ShippedPhrases, BuiltPackReadsBackPhraseForPhrase) {
    TempDir program;
    const auto built = BuildPack(SCAFFLE_PHRASE_SOURCES, program.Path());
    ASSERT_TRUE(built.built);
    // The expected phrases come from the plan and the listed ones from the built files, so a loss
    // in writing or reading shows.
    const auto sources = ByCategory();
    for (const char* name : kCategoryNames) {
        const ListResult listed = ListPack(program.Path(), std::string(name));
        EXPECT_TRUE(listed.findings.empty()) << name;
        std::vector<std::string> expected;
        for (const auto& phrase : sources.at(name))
            expected.push_back(Cp1252ToUtf8(phrase));
        // Compares whole vectors, so order and number count as well as the text.
        EXPECT_EQ(listed.phrases, expected) << name;
    }
}

TEST_F(ShippedPhrases, FewShowsAreCalledTheSomethingShow) {
    const auto shows = ByCategory().at("T.V. Shows");
    long count = 0;
    for (const auto& phrase : shows) {
        const std::string upper = Cp1252ToUpper(phrase);
        // Upper case makes the test blind to case, and the spaces keep to whole words. "The Show"
        // counts too, as its one space serves both tests. The bool adds 0 or 1.
        count += upper.starts_with("THE ") && upper.ends_with(" SHOW");
    }
    EXPECT_LE(count, 4);
}

TEST_F(ShippedPhrases, MostThingsAreOfTwoToFourWords) {
    const auto things = ByCategory().at("Thing");
    const auto named = std::count_if(things.begin(), things.end(), [](const std::string& phrase) {
        return Words(phrase) >= 2 && Words(phrase) <= 4;
    });
    // Asks for 60 percent without a division that would round: of 300 things, 180 must qualify, as
    // 180 * 100 = 300 * 60.
    EXPECT_GE(named * 100, static_cast<long>(things.size()) * 60);
}

// The board hides only A to Z. Any other letter (an accent, a ligature) shows from the start and
// can never be guessed, so it hands over a letter and hides another. The letters of
// Windows-1252 beyond ASCII; every other byte there is a sign, shown as it is.
bool IsLetterOutsideAToZ(unsigned char c) {
    // From 0xC0 up all bytes are letters but two, the multiplication sign 0xD7 and the division
    // sign 0xF7. The letters below that are scattered among signs and so are named singly.
    return c == 0x83 || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C ||
           c == 0x9E || c == 0x9F || c == 0xAA || c == 0xB5 || c == 0xBA ||
           (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

// The text must already be Windows-1252. In UTF-8 the multiplication sign is C3 97, and its first
// byte alone would pass for a letter.
bool HoldsALetterOutsideAToZ(const std::string& cp1252) {
    return std::any_of(cp1252.begin(), cp1252.end(),
                       [](char c) { return IsLetterOutsideAToZ(static_cast<unsigned char>(c)); });
}

// Digits, signs and spaces do not count: "Toy Story 2" has 8 letters.
long LettersToGuess(const std::string& cp1252) {
    return std::count_if(cp1252.begin(), cp1252.end(),
                         [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// The rule each phrase source states in its opening comment.
const char* const kRuleLine =
    "# Rule: an entry is known to most adults in both the US and the UK, under the same name.";

// Whether the rule stands, as a line of its own, in the comment a source opens with, before its
// first phrase.
bool StatesTheRuleAtItsTop(const std::string& contents) {
    std::istringstream text(contents);
    for (std::string line; std::getline(text, line);) {
        // getline removes only the line feed. With CRLF line ends the carriage return would stay
        // and spoil the comparison below.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == kRuleLine)
            return true;
        // Blank lines and comment lines, indented ones too, let the search go on. The first line
        // of any other kind is a phrase and ends it, so a rule further down is not found.
        const auto first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] != '#')
            return false;
    }
    return false;
}

TEST(ShippedPhrasesRule, TellsHiddenLettersFromShownSigns) {
    struct Case {
        const char* utf8;
        bool outside;
    };
    // The multiplication sign is the telling case: its byte lies in the middle of the accented
    // letters, and still it must not count.
    const Case cases[] = {
        {"Beyonc\xC3\xA9", true},
        {"Bj\xC3\xB6rk", true},
        {"\xC5\x92uvre", true},
        {"Gar\xC3\xA7on", true},
        {"Gro\xC3\x9F", true},
        {"Pel\xC3\xA9", true},
        {"\xC3\x97 sign", false},
        {"M*A*S*H", false},
        {"That '70s Show", false},
        {"Magnum, P.I.", false},
        {"Mork & Mindy", false},
        {"Jeopardy!", false},
        {"Spider-Man: No Way Home", false},
    };
    for (const auto& c : cases) {
        const auto cp1252 = Utf8ToCp1252(c.utf8);
        // The conversion can fail, so its result is tested before it is dereferenced.
        ASSERT_TRUE(cp1252) << c.utf8;
        EXPECT_EQ(HoldsALetterOutsideAToZ(*cp1252), c.outside) << c.utf8;
    }
}

TEST(ShippedPhrasesRule, RuleCountsOnlyInTheOpeningComment) {
    const std::string rule = kRuleLine;
    // Mixes both kinds of line end, with the rule after two other comment lines.
    EXPECT_TRUE(StatesTheRuleAtItsTop("# Movies\r\n#\r\n" + rule + "\r\n\nJaws\r\n"));
    EXPECT_TRUE(StatesTheRuleAtItsTop("\n  # Movies\n" + rule + "\n"));
    EXPECT_FALSE(StatesTheRuleAtItsTop("# Movies\nJaws\n" + rule + "\n"));
    // substr(2) drops the rule's own "# ", which leaves its words inside a longer comment line.
    // Only a line equal to the rule counts.
    EXPECT_FALSE(StatesTheRuleAtItsTop("# Movies, " + rule.substr(2) + "\nJaws\n"));
    EXPECT_FALSE(StatesTheRuleAtItsTop(""));
}

TEST_F(ShippedPhrases, NoPhraseHoldsALetterOutsideAToZ) {
    for (const auto& [category, phrases] : ByCategory()) {
        for (const auto& phrase : phrases)
            EXPECT_FALSE(HoldsALetterOutsideAToZ(phrase))
                << category << ": " << Cp1252ToUtf8(phrase);
    }
}

// Long official titles give way to the names people say.
TEST_F(ShippedPhrases, NoPhraseHasMoreThan34Letters) {
    for (const auto& phrase : All())
        EXPECT_LE(LettersToGuess(phrase), 34) << Cp1252ToUtf8(phrase);
}

TEST_F(ShippedPhrases, EverySourceStatesTheRuleAtItsTop) {
    // Keeps the loop from passing on an empty plan, and asks for a look at this test when a phrase
    // file is added.
    ASSERT_EQ(plan_.phraseFiles.size(), 5u);
    for (const auto& file : plan_.phraseFiles) {
        // A source is named after the file it becomes: thing.sfp is made from thing.sfp.txt.
        const std::string path = std::string(SCAFFLE_PHRASE_SOURCES) + "/" + file.name + ".txt";
        EXPECT_TRUE(StatesTheRuleAtItsTop(ReadBytes(path)))
            << path << " does not open with the line: " << kRuleLine;
    }
}

TEST_F(ShippedPhrases, NoPhraseIsLongerThan60Characters) {
    // One byte is one character in Windows-1252.
    for (const auto& phrase : All())
        EXPECT_LE(phrase.size(), kLongPhraseCharacters) << phrase;
}

TEST_F(ShippedPhrases, SomePhrasesHoldDigitsAndPunctuation) {
    const auto all = All();
    // count takes a test for a whole phrase, and holdsByte makes such a test from one for a single
    // byte. A phrase counts once however many bytes match, so "2001: A Space Odyssey" adds 1 for
    // its digits.
    auto count = [&](auto holds) { return std::count_if(all.begin(), all.end(), holds); };
    auto holdsByte = [](auto test) {
        return [test](const std::string& phrase) {
            return std::any_of(phrase.begin(), phrase.end(),
                               [&](char c) { return test(static_cast<unsigned char>(c)); });
        };
    };
    EXPECT_GE(count(holdsByte([](unsigned char c) { return c >= '0' && c <= '9'; })), 3);
    // Looks for the plain ASCII apostrophe; a curly one is another byte in Windows-1252 and would
    // not count.
    EXPECT_GE(count(holdsByte([](unsigned char c) { return c == '\''; })), 3);
    EXPECT_GE(count(holdsByte([](unsigned char c) { return c == '-'; })), 3);
    EXPECT_GE(count(holdsByte([](unsigned char c) { return c == ':'; })), 3);
    EXPECT_GE(count(holdsByte([](unsigned char c) { return c == '&'; })), 3);
}

}  // namespace
