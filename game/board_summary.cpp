// SPDX-License-Identifier: MIT
#include "game/board_summary.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "game/gallows_figure.h"
#include "phrases/text_encoding.h"

namespace {

// A hit that fills in more than this many words is told by its word numbers alone.
constexpr std::size_t kHitWordLimit = 40;
// Orca's default rate, words a minute, and the moment before it starts speaking.
constexpr double kWordsPerMinute = 176.0;
constexpr double kSpeechDelaySeconds = 0.3;

// Marks a speech engine mumbles, skips or says in its own way, by the words said for them.
constexpr std::array<std::pair<char, std::string_view>, 17> kSpokenMarks{{
    {'\'', "apostrophe"},
    {'-', "hyphen"},
    {'.', "period"},
    {',', "comma"},
    {'!', "exclamation mark"},
    {'?', "question mark"},
    {':', "colon"},
    {';', "semicolon"},
    {'&', "and"},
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

// Text from the data (a category, a whole phrase) as the speech engine should hear it: the
// marks it would say as words become pauses or words that read naturally.
std::string ForSpeech(std::string_view cp1252) {
    std::string text;
    for (const char c : cp1252) {
        switch (c) {
            case ':':
            case ';':
            case '(':
            case ')':
                while (!text.empty() && text.back() == ' ')
                    text.pop_back();
                if (!text.empty() && text.back() != ',')
                    text += ',';
                break;
            case '&':
                text += "and";
                break;
            case '+':
                text += "plus";
                break;
            case ' ':
                if (!text.empty() && text.back() != ' ')
                    text += ' ';
                break;
            default:
                if (!text.empty() && text.back() == ',')
                    text += ' ';
                text += c;
        }
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == ','))
        text.pop_back();
    return Cp1252ToUtf8(text);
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

// A word of the phrase: the positions (1 to L) of its characters.
struct Word {
    std::vector<std::size_t> cells;
    std::size_t letters = 0;
    // Counted from 1 among the words that hold a letter; 0 for a word of symbols alone.
    std::size_t number = 0;
};

std::vector<Word> Words(std::string_view phrase) {
    std::vector<Word> words(1);
    for (std::size_t p = 1; p <= phrase.size(); ++p) {
        if (phrase[p - 1] == ' ') {
            words.emplace_back();
            continue;
        }
        words.back().cells.push_back(p);
        words.back().letters += IsLetter(phrase[p - 1]) ? 1 : 0;
    }
    std::erase_if(words, [](const Word& word) { return word.cells.empty(); });
    std::size_t number = 0;
    for (Word& word : words)
        word.number = word.letters > 0 ? ++number : 0;
    return words;
}

std::size_t LetterWordCount(const std::vector<Word>& words) {
    return static_cast<std::size_t>(
        std::count_if(words.begin(), words.end(), [](const Word& w) { return w.number > 0; }));
}

std::string CountOf(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// "a, b and c", from items already spoken.
std::string Listed(const std::vector<std::string>& items, std::string_view last = " and ") {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += i + 1 == items.size() ? std::string(last) : std::string(", ");
        text += items[i];
    }
    return text;
}

std::vector<std::string> LettersOf(std::string_view letters) {
    std::vector<std::string> items;
    for (const char c : letters)
        items.push_back(Utf8Of(c));
    return items;
}

// "2 words, 4 and 3 letters": how long the phrase is, without giving anything away. Words of
// symbols alone are no words of 0 letters.
std::string Lengths(const std::vector<Word>& words) {
    std::vector<std::string> lengths;
    for (const Word& word : words) {
        if (word.number > 0)
            lengths.push_back(std::to_string(word.letters));
    }
    const bool one = lengths.size() == 1 && lengths.front() == "1";
    return CountOf(lengths.size(), "word", "words") + ", " + Listed(lengths) +
           (one ? " letter" : " letters");
}

bool Shown(const BoardFacts& facts, std::size_t p) {
    return p < facts.revealed.size() && facts.revealed[p];
}

bool AnyLetterShown(const BoardFacts& facts, const std::vector<Word>& words) {
    for (const Word& word : words) {
        for (const std::size_t p : word.cells) {
            if (IsLetter(facts.phrase[p - 1]) && Shown(facts, p))
                return true;
        }
    }
    return false;
}

// One word quick to hear: the word itself once it is whole, its length while nothing of it is
// shown, else its cells with each run of hidden letters counted: "5 blanks, E, blank".
std::string WordPattern(const BoardFacts& facts, const Word& word) {
    const bool whole =
        std::all_of(word.cells.begin(), word.cells.end(), [&](auto p) { return Shown(facts, p); });
    const bool none =
        std::none_of(word.cells.begin(), word.cells.end(), [&](auto p) { return Shown(facts, p); });
    if (word.number == 0) {
        std::vector<std::string> marks;
        for (const std::size_t p : word.cells)
            marks.push_back(SpokenCharacter(facts.phrase[p - 1]));
        return Listed(marks, ", ");
    }
    if (none)
        return CountOf(word.letters, "letter", "letters");
    if (whole) {
        std::string text;
        for (const std::size_t p : word.cells)
            text += facts.phrase[p - 1];
        return ForSpeech(text);
    }
    std::vector<std::string> parts;
    std::size_t run = 0;
    const auto endRun = [&] {
        if (run == 1)
            parts.emplace_back("blank");
        else if (run > 1)
            parts.push_back(std::to_string(run) + " blanks");
        run = 0;
    };
    for (const std::size_t p : word.cells) {
        if (Shown(facts, p)) {
            endRun();
            parts.push_back(SpokenCharacter(facts.phrase[p - 1]));
        } else {
            ++run;
        }
    }
    endRun();
    return Listed(parts, ", ");
}

// The count of 10 is the figure's, carried over from earlier phrases; the letters are only
// this phrase's, as only they are locked now.
std::string MissesSentence(const BoardFacts& facts) {
    const std::size_t here = facts.misses.size();
    std::string text =
        "Misses " + std::to_string(facts.wrongCount) + " of " + std::to_string(kStageCount);
    if (facts.wrongCount == 0)
        return text + ". ";
    if (here == 0)
        return text + ". ";
    if (static_cast<int>(here) < facts.wrongCount)
        text += ", " + std::to_string(here) + " on this phrase";
    return text + ", " + Listed(LettersOf(facts.misses), ", ") + ". ";
}

std::string CountSentence(const BoardFacts& facts) {
    return "Misses " + std::to_string(facts.wrongCount) + " of " + std::to_string(kStageCount) +
           ".";
}

std::string ScoreSentence(const BoardFacts& facts) {
    return "Correct phrases " + std::to_string(facts.correctCount) + ".";
}

std::string OutcomeSentence(const BoardFacts& facts) {
    const std::string phrase = ForSpeech(facts.phrase);
    if (facts.outcome == PuzzleOutcome::Solved)
        return "Solved, " + phrase + ". ";
    if (facts.outcome == PuzzleOutcome::GameOver)
        return "Game over. The phrase was " + phrase + ". ";
    return std::string();
}

// The letters found so far, in alphabetical order.
std::string FoundSentence(const BoardFacts& facts) {
    std::string found;
    for (std::size_t p = 1; p <= facts.phrase.size(); ++p) {
        const char c = facts.phrase[p - 1];
        if (c >= 'A' && c <= 'Z' && Shown(facts, p) && found.find(c) == std::string::npos)
            found += c;
    }
    std::sort(found.begin(), found.end());
    if (found.empty())
        return std::string();
    return "Found " + Listed(LettersOf(found), ", ") + ". ";
}

std::string NoPuzzleText(const BoardFacts& facts) {
    return "No phrase to guess. " + MissesSentence(facts) + ScoreSentence(facts);
}

std::string NewPuzzleNews(const BoardFacts& facts) {
    if (!facts.hasPuzzle)
        return NoPuzzleText(facts);
    return ForSpeech(facts.category) + ". " + Lengths(Words(facts.phrase)) + ". " +
           CountSentence(facts);
}

// The hit of one letter: how many, then the words it filled in, words of the same pattern
// told together ("Words 3 and 5, 2 blanks, E").
std::string HitNews(const BoardFacts& before, const BoardFacts& now) {
    const auto words = Words(now.phrase);
    char letter = 0;
    std::size_t found = 0;
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    std::vector<std::string> numbers;
    for (const Word& word : words) {
        bool changed = false;
        for (const std::size_t p : word.cells) {
            if (Shown(now, p) && !Shown(before, p)) {
                letter = now.phrase[p - 1];
                ++found;
                changed = true;
            }
        }
        if (!changed || word.number == 0)
            continue;
        const std::string number = std::to_string(word.number);
        numbers.push_back(number);
        const std::string pattern = WordPattern(now, word);
        const auto same = std::find_if(groups.begin(), groups.end(),
                                       [&](const auto& group) { return group.first == pattern; });
        if (same == groups.end())
            groups.push_back({pattern, {number}});
        else
            same->second.push_back(number);
    }
    if (found == 0)
        return std::string();
    const std::string head = Utf8Of(letter) + ", " + std::to_string(found);
    std::string text = head + ".";
    for (const auto& [pattern, where] : groups)
        text += (where.size() == 1 ? " Word " : " Words ") + Listed(where) + ", " + pattern + ".";
    if (SpokenWordCount(text) <= kHitWordLimit)
        return text;
    return head + (numbers.size() == 1 ? ", in word " : ", in words ") + Listed(numbers) + ".";
}

// The misses of lines that may not have been heard, and the count: what a line said after a
// quick run of keys carries.
std::string CarriedNews(const BoardFacts& now, const UnheardNews& unheard) {
    if (!unheard.cutShort || unheard.misses.empty())
        return std::string();
    return " Missed " + Listed(LettersOf(unheard.misses)) + ". " + CountSentence(now);
}

std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    while (!text.empty() && text.front() == ' ')
        text.erase(text.begin());
    return text;
}

}  // namespace

std::string BoardSummary(const BoardFacts& facts) {
    if (!facts.hasPuzzle)
        return NoPuzzleText(facts);
    const auto words = Words(facts.phrase);
    std::string text = OutcomeSentence(facts);
    text += ForSpeech(facts.category) + ". ";
    if (facts.outcome != PuzzleOutcome::Playing || !AnyLetterShown(facts, words)) {
        text += Lengths(words) + ". ";
    } else {
        text += CountOf(LetterWordCount(words), "word", "words") + ". ";
        for (const Word& word : words)
            text += WordPattern(facts, word) + ". ";
        text += FoundSentence(facts);
    }
    return text + MissesSentence(facts) + ScoreSentence(facts);
}

std::string NewMisses(const BoardFacts& before, const BoardFacts& now) {
    if (now.puzzleNumber != before.puzzleNumber || now.hasPuzzle != before.hasPuzzle ||
        now.misses.size() <= before.misses.size() || now.wrongCount <= before.wrongCount)
        return std::string();
    return now.misses.substr(before.misses.size());
}

std::string BoardNews(const BoardFacts& before, const BoardFacts& now, const UnheardNews& unheard) {
    if (now.puzzleNumber != before.puzzleNumber || now.hasPuzzle != before.hasPuzzle)
        return Trimmed(NewPuzzleNews(now));
    if (!now.hasPuzzle)
        return std::string();

    const std::string missed = NewMisses(before, now);
    const bool ended = now.outcome != before.outcome && now.outcome != PuzzleOutcome::Playing;
    if (!missed.empty()) {
        const int part = std::min(now.wrongCount, kStageCount) - 1;
        const std::string letters = unheard.cutShort ? unheard.misses + missed : missed;
        std::string text = Listed(LettersOf(letters)) + ", not in the phrase. " +
                           CountSentence(now).substr(0, CountSentence(now).size() - 1) + ", " +
                           std::string(StageName(part)) + ".";
        if (ended)
            text += " " + OutcomeSentence(now) + ScoreSentence(now);
        return Trimmed(text);
    }
    if (ended) {
        std::string text;
        if (unheard.cutShort && !unheard.misses.empty())
            text += "Missed " + Listed(LettersOf(unheard.misses)) + ". ";
        return Trimmed(text + OutcomeSentence(now) + ScoreSentence(now));
    }
    // What the end of a puzzle shows (the reveal of a game over) is no hit.
    if (now.outcome != PuzzleOutcome::Playing)
        return std::string();
    const std::string hit = HitNews(before, now);
    if (hit.empty())
        return std::string();
    return Trimmed(hit + CarriedNews(now, unheard));
}

std::string RepeatNews(char letter, const BoardFacts& now, const UnheardNews& unheard) {
    return Trimmed(Utf8Of(letter) + ", already guessed." + CarriedNews(now, unheard));
}

std::string SoundsNews(bool on) {
    return on ? "Sounds on" : "Sounds off";
}

std::string GuessedLetterName(char letter) {
    return Utf8Of(letter) + " guessed";
}

std::size_t SpokenWordCount(std::string_view text) {
    std::size_t count = 0;
    bool inWord = false;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == ':' || c == '(' || c == ')' || c == '-' || c == '&' || c == '+' || c == '/' ||
            c == '#' || c == '*' || c == '$' || c == '"') {
            ++count;
            inWord = false;
        } else if (std::isalnum(u) || u >= 0x80 || c == '\'') {
            if (!inWord)
                ++count;
            inWord = true;
        } else {
            inWord = false;
        }
    }
    return count;
}

double SecondsUntilHeard(std::string_view line) {
    const std::size_t end = line.find(". ");
    const std::string_view first = end == std::string_view::npos ? line : line.substr(0, end);
    return kSpeechDelaySeconds +
           static_cast<double>(SpokenWordCount(first)) * 60.0 / kWordsPerMinute;
}
