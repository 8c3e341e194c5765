// SPDX-License-Identifier: MIT
#include "game/board_summary.h"

#include <array>
#include <utility>

#include "game/gallows_figure.h"
#include "phrases/text_encoding.h"

namespace {

// Punctuation a screen reader may skip or mumble; everything else is read as it stands.
constexpr std::array<std::pair<char, std::string_view>, 17> kSpokenMarks{{
    {'\'', "apostrophe"},
    {'-', "hyphen"},
    {'.', "period"},
    {',', "comma"},
    {'!', "exclamation mark"},
    {'?', "question mark"},
    {':', "colon"},
    {';', "semicolon"},
    {'&', "ampersand"},
    {'"', "quotation mark"},
    {'(', "left parenthesis"},
    {')', "right parenthesis"},
    {'/', "slash"},
    {'#', "number sign"},
    {'*', "asterisk"},
    {'+', "plus"},
    {'$', "dollar sign"},
}};

std::string SpokenCharacter(char c) {
    for (const auto& [mark, name] : kSpokenMarks) {
        if (mark == c)
            return std::string(name);
    }
    // Windows-1252 to UTF-8, so "É" is read as the letter it is.
    return Cp1252ToUtf8(std::string_view(&c, 1));
}

// The non-empty words of the phrase, each as the positions (1 to L) of its characters.
std::vector<std::vector<std::size_t>> Words(std::string_view phrase) {
    std::vector<std::vector<std::size_t>> words(1);
    for (std::size_t p = 1; p <= phrase.size(); ++p) {
        if (phrase[p - 1] == ' ')
            words.emplace_back();
        else
            words.back().push_back(p);
    }
    std::erase_if(words, [](const auto& word) { return word.empty(); });
    return words;
}

std::string CountOf(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string MissesSentence(std::string_view misses) {
    std::string text =
        "Misses: " + std::to_string(misses.size()) + " of " + std::to_string(kStageCount);
    if (!misses.empty()) {
        text += " (";
        for (std::size_t i = 0; i < misses.size(); ++i) {
            if (i > 0)
                text += ", ";
            text += Cp1252ToUtf8(misses.substr(i, 1));
        }
        text += ")";
    }
    return text + ". ";
}

}  // namespace

std::string BoardSummary(const BoardFacts& facts) {
    const std::string score = "Correct phrases: " + std::to_string(facts.correctCount) + ".";
    if (!facts.hasPuzzle)
        return "No phrase to guess. " + MissesSentence(facts.misses) + score;

    std::string text;
    const std::string phrase = Cp1252ToUtf8(facts.phrase);
    if (facts.outcome == PuzzleOutcome::Solved)
        text += "Solved: " + phrase + ". ";
    else if (facts.outcome == PuzzleOutcome::GameOver)
        text += "Game over. The phrase was: " + phrase + ". ";

    text += Cp1252ToUtf8(facts.category) + ". ";
    const auto words = Words(facts.phrase);
    text += CountOf(words.size(), "word", "words") + ". ";
    for (std::size_t w = 0; w < words.size(); ++w) {
        text += "Word " + std::to_string(w + 1) + ": ";
        for (std::size_t i = 0; i < words[w].size(); ++i) {
            const std::size_t p = words[w][i];
            if (i > 0)
                text += ", ";
            const bool shown = p < facts.revealed.size() && facts.revealed[p];
            text += shown ? SpokenCharacter(facts.phrase[p - 1]) : "blank";
        }
        text += ". ";
    }
    return text + MissesSentence(facts.misses) + score;
}
