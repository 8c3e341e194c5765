// SPDX-License-Identifier: MIT
#include "game/board_summary.h"

#include <algorithm>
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

std::string Utf8Of(char c) {
    return Cp1252ToUtf8(std::string_view(&c, 1));
}

std::string SpokenCharacter(char c) {
    for (const auto& [mark, name] : kSpokenMarks) {
        if (mark == c)
            return std::string(name);
    }
    // Windows-1252 to UTF-8, so "É" is read as the letter it is.
    return Utf8Of(c);
}

// A letter of Windows-1252 in either case, accented ones included: what a player counts as a
// letter of a word.
bool IsLetter(char c) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
        return true;
    if (u == 0x8A || u == 0x8C || u == 0x8E || u == 0x9A || u == 0x9C || u == 0x9E || u == 0x9F)
        return true;
    return u >= 0xC0 && u != 0xD7 && u != 0xF7;
}

using Word = std::vector<std::size_t>;

// The non-empty words of the phrase, each as the positions (1 to L) of its characters.
std::vector<Word> Words(std::string_view phrase) {
    std::vector<Word> words(1);
    for (std::size_t p = 1; p <= phrase.size(); ++p) {
        if (phrase[p - 1] == ' ')
            words.emplace_back();
        else
            words.back().push_back(p);
    }
    std::erase_if(words, [](const Word& word) { return word.empty(); });
    return words;
}

std::string CountOf(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// "2 words, 4 and 3 letters": how long the phrase is, without giving anything away.
std::string Lengths(const BoardFacts& facts, const std::vector<Word>& words) {
    std::string text = CountOf(words.size(), "word", "words") + ", ";
    for (std::size_t w = 0; w < words.size(); ++w) {
        std::size_t letters = 0;
        for (const std::size_t p : words[w])
            letters += IsLetter(facts.phrase[p - 1]) ? 1 : 0;
        if (w > 0)
            text += w + 1 == words.size() ? " and " : ", ";
        text += std::to_string(letters);
    }
    const bool one = words.size() == 1 && text.ends_with(", 1");
    return text + (one ? " letter" : " letters");
}

bool Shown(const BoardFacts& facts, std::size_t p) {
    return p < facts.revealed.size() && facts.revealed[p];
}

std::string WordSentence(const BoardFacts& facts, const std::vector<Word>& words, std::size_t w) {
    std::string text = "Word " + std::to_string(w + 1) + ": ";
    for (std::size_t i = 0; i < words[w].size(); ++i) {
        const std::size_t p = words[w][i];
        if (i > 0)
            text += ", ";
        text += Shown(facts, p) ? SpokenCharacter(facts.phrase[p - 1]) : "blank";
    }
    return text + ". ";
}

std::string LetterList(std::string_view letters) {
    std::string text;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += Utf8Of(letters[i]);
    }
    return text;
}

// The count of 10 is the figure's, carried over from earlier phrases; the letters are only
// this phrase's, as only they are locked now.
std::string MissesSentence(const BoardFacts& facts) {
    const std::size_t here = facts.misses.size();
    std::string text =
        "Misses: " + std::to_string(facts.wrongCount) + " of " + std::to_string(kStageCount);
    if (facts.wrongCount == 0)
        return text + ". ";
    if (here == 0)
        return text + " (none on this phrase). ";
    if (static_cast<int>(here) < facts.wrongCount)
        text += ", " + std::to_string(here) + " on this phrase";
    return text + " (" + LetterList(facts.misses) + "). ";
}

std::string ScoreSentence(const BoardFacts& facts) {
    return "Correct phrases: " + std::to_string(facts.correctCount) + ".";
}

std::string OutcomeSentence(const BoardFacts& facts) {
    const std::string phrase = Cp1252ToUtf8(facts.phrase);
    if (facts.outcome == PuzzleOutcome::Solved)
        return "Solved: " + phrase + ". ";
    if (facts.outcome == PuzzleOutcome::GameOver)
        return "Game over. The phrase was: " + phrase + ". ";
    return std::string();
}

std::string NewPuzzleNews(const BoardFacts& facts) {
    if (!facts.hasPuzzle)
        return "No phrase to guess. " + MissesSentence(facts) + ScoreSentence(facts);
    const auto words = Words(facts.phrase);
    return Cp1252ToUtf8(facts.category) + ". " + Lengths(facts, words) + ". " +
           MissesSentence(facts);
}

}  // namespace

std::string BoardSummary(const BoardFacts& facts) {
    if (!facts.hasPuzzle)
        return "No phrase to guess. " + MissesSentence(facts) + ScoreSentence(facts);
    const auto words = Words(facts.phrase);
    std::string text = OutcomeSentence(facts);
    text += Cp1252ToUtf8(facts.category) + ". " + Lengths(facts, words) + ". ";
    for (std::size_t w = 0; w < words.size(); ++w)
        text += WordSentence(facts, words, w);
    return text + MissesSentence(facts) + ScoreSentence(facts);
}

std::string BoardNews(const BoardFacts& before, const BoardFacts& now) {
    if (now.puzzleNumber != before.puzzleNumber || now.hasPuzzle != before.hasPuzzle) {
        std::string text = NewPuzzleNews(now);
        return text.ends_with(' ') ? text.substr(0, text.size() - 1) : text;
    }
    if (!now.hasPuzzle)
        return std::string();

    std::string text;
    if (now.misses.size() > before.misses.size() && now.wrongCount > before.wrongCount) {
        const int part = std::min(now.wrongCount, kStageCount) - 1;
        text += Utf8Of(now.misses.back()) +
                ": not in the phrase. Misses: " + std::to_string(now.wrongCount) + " of " +
                std::to_string(kStageCount) + ", " + std::string(StageName(part)) + ". ";
    }
    if (now.outcome != before.outcome && now.outcome != PuzzleOutcome::Playing)
        return text + OutcomeSentence(now) + ScoreSentence(now);
    if (!text.empty())
        return text.substr(0, text.size() - 1);

    // A hit: the letter, how often it occurs, and the words it filled in.
    const auto words = Words(now.phrase);
    char letter = 0;
    std::size_t found = 0;
    std::vector<std::size_t> filled;
    for (std::size_t w = 0; w < words.size(); ++w) {
        bool changed = false;
        for (const std::size_t p : words[w]) {
            if (Shown(now, p) && !Shown(before, p)) {
                letter = now.phrase[p - 1];
                ++found;
                changed = true;
            }
        }
        if (changed)
            filled.push_back(w);
    }
    if (found == 0)
        return std::string();
    text = Utf8Of(letter) + ": " + std::to_string(found) + ". ";
    for (const std::size_t w : filled)
        text += WordSentence(now, words, w);
    return text.substr(0, text.size() - 1);
}
