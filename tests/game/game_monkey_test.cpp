// SPDX-License-Identifier: MIT
// Random actions on the game flow, with a recording view and a small phrase set, and after each
// the rules that must always hold. Seeded: a failure names its seed and action, and
// "scripts/monkey COUNT SEED" repeats it.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <set>
#include <sstream>

#include "game/game.h"
#include "phrases/categories.h"
#include "phrases/scaffle_phrase.h"
#include "phrases/text_encoding.h"
#include "tests/game/recording_view.h"
#include "tests/support/monkey_run.h"

namespace {

constexpr const char* kProgramDir = "/dir";
const std::set<std::string> kCuePaths = {"/dir/draw.wav", "/dir/clap.wav", "/dir/dead.wav"};
constexpr std::string_view kAllPlayed = "Every phrase of the chosen categories has been played";
constexpr std::string_view kGameOverText = "Game Over";

struct SetPhrase {
    std::string category;
    std::string phrase;  // Windows-1252
};

// Small on purpose, so games run through the whole set; with a phrase twice in different
// cases and categories, one without letters, an empty one and accented ones.
const std::vector<SetPhrase> kPhraseSet = {
    {"Person", "ABE LINCOLN"},
    {"Person", "I"},
    {"Thing", "cat"},
    {"Thing", "A-1 SAUCE"},
    {"Place", "CAF\xC9"},
    {"Place", "ROME"},
    {"Movies", "M*A*S*H"},
    {"Movies", "CAT"},
    {"T.V. Shows", "123"},
    {"T.V. Shows", ""},
    {"T.V. Shows", "\xE9t\xE9 IS HERE"},
};

// Picks from kPhraseSet as the data files' picker does: only selected categories, a data
// error when none is.
class SetPicker : public PhraseSource {
  public:
    SetPicker(const CategoryFlags& flags, std::mt19937_64& random)
        : flags_(flags), random_(random) {}

    void NewPhrase() override {
        Take(Candidates([](std::string_view) { return false; }));
    }
    std::string GetPhrase() const override { return phrase_; }
    std::string GetCategory() const override { return category_; }
    bool NewPhraseExcept(const std::function<bool(std::string_view)>& isUnwanted) override {
        const auto candidates = Candidates(isUnwanted);
        if (candidates.empty())
            return false;
        Take(candidates);
        return true;
    }

  private:
    std::vector<const SetPhrase*> Candidates(
        const std::function<bool(std::string_view)>& isUnwanted) {
        std::vector<const SetPhrase*> candidates;
        bool anySelected = false;
        for (const SetPhrase& entry : kPhraseSet) {
            if (!IsSelectedCategory(entry.category, flags_))
                continue;
            anySelected = true;
            if (!isUnwanted(entry.phrase))
                candidates.push_back(&entry);
        }
        if (!anySelected)
            throw PhraseDataError("No category is selected, so no phrase can be picked.");
        return candidates;
    }

    void Take(const std::vector<const SetPhrase*>& candidates) {
        const auto& chosen = *candidates[random_() % candidates.size()];
        phrase_ = chosen.phrase;
        category_ = chosen.category;
    }

    const CategoryFlags& flags_;
    std::mt19937_64& random_;
    std::string phrase_;
    std::string category_;
};

class UnusedRandom : public RandomSource {
  public:
    void SeedFromClock() override {}
    float NextSingle() override { return 0.0f; }
};

// A board whose record of prints covers the current puzzle only.
class PuzzleBoard : public RecordingBoard {
  public:
    using RecordingBoard::RecordingBoard;
    void Clear() override {
        RecordingBoard::Clear();
        printed.clear();
    }
};

class MonkeyView : public RecordingView {
  public:
    MonkeyView() : puzzleBoard(calls) {}
    BoardSurface& Board() override { return puzzleBoard; }
    PuzzleBoard puzzleBoard;
};

bool IsCapitalLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

class CoreMonkey {
  public:
    explicit CoreMonkey(std::uint64_t seed) : random_(seed), picker_(flags_, random_) {
        view_.onProcessPendingEvents = [this] { ActWhileBusy(); };
        view_.onPlayWave = [this] {
            const std::string& call = view_.calls.back();
            played_.push_back(call.substr(9, call.size() - 10));
        };
    }

    // Runs the given number of actions; stops at the first broken rule, with a message.
    void Run(std::uint64_t actions, const MonkeyRun& run) {
        ASSERT_TRUE(game_.StartUp()) << run.Describe();
        Observe(view_.Take());
        ASSERT_NO_FATAL_FAILURE(CheckRules(run, 0));
        for (std::uint64_t n = 1; n <= actions; ++n) {
            const bool overBefore = Over();
            const std::string action = Act();
            const CallLog calls = view_.Take();
            Remember(action);
            if (overBefore && action.rfind("tick", 0) != 0) {
                // A finished game answers nothing but New Game and its own timer.
                ASSERT_TRUE(action == "new game" || calls.empty())
                    << Where(run, n) << action << " after the game was over caused "
                    << calls.front();
            }
            if (overBefore && action.rfind("tick", 0) == 0) {
                for (const std::string& call : calls) {
                    ASSERT_TRUE(call.rfind("SetCategoryCaption(", 0) == 0 ||
                                call == "StopGameOverTimer")
                        << Where(run, n) << "a game-over tick caused " << call;
                }
            }
            Observe(calls);
            ASSERT_NO_FATAL_FAILURE(CheckRules(run, n));
        }
        std::printf("core monkey: %llu actions, %llu games lost, %llu puzzles solved\n",
                    static_cast<unsigned long long>(actions),
                    static_cast<unsigned long long>(gamesLost_),
                    static_cast<unsigned long long>(solved_));
    }

  private:
    bool Over() const { return game_.Facts().outcome == PuzzleOutcome::GameOver; }

    std::string Act() {
        const unsigned roll = random_() % 100;
        if (roll < 50)
            return Guess(LetterByte());
        if (roll < 62)
            return Guess(static_cast<char>(random_() % 256));
        if (roll < 65) {
            game_.NewGame();
            return "new game";
        }
        if (roll < 70)
            return ChangeCategories();
        if (roll < 73) {
            view_.soundsOn = !view_.soundsOn;
            return view_.soundsOn ? "sounds on" : "sounds off";
        }
        if (view_.timerRunning) {
            game_.GameOverTick();
            return "tick";
        }
        return Guess(LetterByte());
    }

    // Input that the window handles while the flow processes pending events.
    void ActWhileBusy() {
        const unsigned roll = random_() % 100;
        if (roll < 20) {
            const char letter = LetterByte();
            game_.GuessLetter(std::string_view(&letter, 1));
        } else if (roll < 25) {
            newGameWhileBusy_ = true;
            game_.NewGame();
        } else if (roll < 28) {
            ChangeCategories();
        } else if (roll < 40 && view_.timerRunning) {
            game_.GameOverTick();
        }
    }

    char LetterByte() {
        const char letter = static_cast<char>('A' + random_() % 26);
        return random_() % 2 ? letter : static_cast<char>(letter - 'A' + 'a');
    }

    std::string Guess(char letter) {
        const bool applied = game_.Facts().hasPuzzle && !Over();
        const bool wasOver = Over();
        const std::int16_t wrongBefore = game_.WrongCount();
        const char capital = Cp1252ToUpper(std::string(1, letter))[0];
        const bool occurs = game_.Facts().phrase.find(capital) != std::string::npos;
        newGameWhileBusy_ = false;
        game_.GuessLetter(std::string_view(&letter, 1));
        if (applied)
            guessed_.insert(capital);
        if (!wasOver && Over())
            ++gamesLost_;
        // A miss counts one more, a hit nothing; a new game meanwhile starts the count over.
        if (applied && !newGameWhileBusy_)
            wrongAfterGuess_ = static_cast<std::int16_t>(wrongBefore + (occurs ? 0 : 1));
        std::ostringstream out;
        out << "guess 0x" << std::hex << (static_cast<unsigned>(letter) & 0xFF);
        return out.str();
    }

    std::string ChangeCategories() {
        std::string action = "categories";
        for (const Category& category : kCategories) {
            const unsigned roll = random_() % 12;
            std::int16_t& flag = flags_.*category.flag;
            flag = roll < 7 ? 1 : roll < 10 ? 0 : roll == 10 ? -1 : 2;
            action += " " + std::to_string(flag);
        }
        game_.CategoriesChanged();
        return action;
    }

    // Follows the history and the guesses through what the window was asked to do.
    void Observe(const CallLog& calls) {
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const std::string& call = calls[i];
            const std::string* const next = i + 1 < calls.size() ? &calls[i + 1] : nullptr;
            // A new game stops the game-over text and empties the score line first.
            if (call == "StopGameOverTimer" && next && *next == "SetScoreCaption(\"\")")
                history_.clear();
            if (call.rfind("ShowMessage(", 0) == 0 && call.find(kAllPlayed) != std::string::npos)
                history_.clear();
            if (call.rfind("ShowMessage(\"You Solved", 0) == 0)
                ++solved_;
            // A set-up ends with the phrase caption and then the layout from (200, 400).
            if (call.rfind("SetPhraseCaption(", 0) == 0 && next && *next == "SetCurrentX(200)") {
                guessed_.clear();
                const std::string phrase = call.substr(18, call.size() - 20);
                duplicate_ = history_.count(phrase) ? phrase : duplicate_;
                history_.insert(phrase);
            }
        }
    }

    void CheckRules(const MonkeyRun& run, std::uint64_t n) {
        const std::int16_t wrong = game_.WrongCount();
        if (wrongAfterGuess_ >= 0) {
            ASSERT_EQ(wrong, wrongAfterGuess_) << Where(run, n) << "a guess miscounted the misses";
            wrongAfterGuess_ = -1;
        }
        ASSERT_TRUE(wrong >= 0 && wrong <= 10) << Where(run, n) << "WrongCount is " << wrong;
        ASSERT_EQ(Over(), wrong == 10)
            << Where(run, n) << "WrongCount " << wrong << " with GameOver " << Over();
        ASSERT_GE(game_.Facts().correctCount, 0) << Where(run, n);
        // While the game is over, lblCat spells "Game Over" in dark red from its start.
        if (Over()) {
            ASSERT_EQ(kGameOverText.rfind(view_.categoryCaption, 0), 0u)
                << Where(run, n) << "lblCat shows \"" << view_.categoryCaption << "\"";
            ASSERT_EQ(view_.categoryColour, PaletteColour::DarkRed) << Where(run, n);
        }
        ASSERT_TRUE(duplicate_.empty())
            << Where(run, n) << "the phrase \"" << duplicate_ << "\" came twice in one game";
        ASSERT_EQ(view_.lettersEnabled, game_.Facts().hasPuzzle && !Over())
            << Where(run, n) << "letters enabled " << view_.lettersEnabled;
        ASSERT_TRUE(!view_.timerRunning || Over())
            << Where(run, n) << "the game-over timer runs in a running game";
        for (const std::string& path : played_) {
            ASSERT_TRUE(kCuePaths.count(path)) << Where(run, n) << "played " << path;
        }
        played_.clear();
        ASSERT_NO_FATAL_FAILURE(CheckBoard(run, n));
    }

    // Every letter position is revealed exactly when guessed or when the game is lost, and a
    // revealed letter is printed in its cell.
    void CheckBoard(const MonkeyRun& run, std::uint64_t n) {
        const BoardFacts facts = game_.Facts();
        if (!facts.hasPuzzle)
            return;
        const std::string& phrase = facts.phrase;
        ASSERT_EQ(facts.revealed.size(), phrase.size() + 1) << Where(run, n);
        const std::vector<const RecordingBoard::PrintedText*> cells = LaidOutCells(phrase);
        ASSERT_EQ(cells.size(), phrase.size()) << Where(run, n) << "cells of \"" << phrase << "\"";
        for (std::size_t p = 1; p <= phrase.size(); ++p) {
            const char c = phrase[p - 1];
            if (!IsCapitalLetter(c)) {
                ASSERT_TRUE(facts.revealed[p]) << Where(run, n) << "position " << p << " hidden";
                continue;
            }
            const bool shouldShow = guessed_.count(c) > 0 || Over();
            ASSERT_EQ(facts.revealed[p], shouldShow)
                << Where(run, n) << "position " << p << " of \"" << phrase << "\"";
            if (!shouldShow)
                continue;
            const float x = cells[p - 1]->x + (c == 'I' ? 40.0f : 0.0f);
            const auto& printed = view_.puzzleBoard.printed;
            const bool shown = std::any_of(printed.begin(), printed.end(), [&](const auto& print) {
                return print.lineEnd && print.x == x && print.y == cells[p - 1]->y &&
                       print.text == std::string(1, c);
            });
            ASSERT_TRUE(shown) << Where(run, n) << "the letter " << c << " at position " << p
                               << " of \"" << phrase << "\" is not on the board";
        }
    }

    // The cell the layout printed for each position of phrase, as the board recorded it: each
    // character but a space is one print without line end ("_ " or the character and a space);
    // the gaps between words are prints of two spaces. Nothing for a space. No cells at all
    // when the prints do not match the phrase.
    std::vector<const RecordingBoard::PrintedText*> LaidOutCells(const std::string& phrase) const {
        std::vector<const RecordingBoard::PrintedText*> layout;
        for (const auto& print : view_.puzzleBoard.printed) {
            if (!print.lineEnd && print.text != "  ")
                layout.push_back(&print);
        }
        std::vector<const RecordingBoard::PrintedText*> cells;
        std::size_t next = 0;
        for (const char c : phrase) {
            if (c != ' ' && next == layout.size())
                return {};
            cells.push_back(c == ' ' ? nullptr : layout[next++]);
        }
        return next == layout.size() ? cells : std::vector<const RecordingBoard::PrintedText*>{};
    }

    void Remember(const std::string& action) {
        recent_.push_back(action);
        if (recent_.size() > 12)
            recent_.pop_front();
    }

    std::string Where(const MonkeyRun& run, std::uint64_t n) const {
        std::string where = run.Describe() + ", after action " + std::to_string(n) + " (";
        for (const std::string& action : recent_)
            where += action + (&action == &recent_.back() ? "" : ", ");
        return where + "): ";
    }

    std::mt19937_64 random_;
    CategoryFlags flags_;
    SetPicker picker_;
    UnusedRandom unused_;
    MonkeyView view_;
    Game game_{view_, picker_, unused_, flags_, kProgramDir, [] { return true; }};

    std::set<std::string> history_;
    std::string duplicate_;
    std::set<char> guessed_;
    std::vector<std::string> played_;
    std::deque<std::string> recent_;
    bool newGameWhileBusy_ = false;
    std::int16_t wrongAfterGuess_ = -1;
    std::uint64_t gamesLost_ = 0;
    std::uint64_t solved_ = 0;
};

TEST(CoreMonkeyTest, RandomActionsKeepTheRulesOfTheGame) {
    const MonkeyRun run = MonkeyRun::FromEnvironment("core", 100000);
    CoreMonkey monkey(run.seed);
    monkey.Run(run.actions, run);
}

}  // namespace
