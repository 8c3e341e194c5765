// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/phrase_source.h"
#include "phrases/random_source.h"
#include "phrases/scaffle_phrase.h"
#include "tests/game/recording_view.h"

// One pick of the script: a category and a phrase as stored (Windows-1252), or, when error is
// set, a pick that throws PhraseDataError with that text.
struct ScriptedPick {
    ScriptedPick() = default;
    ScriptedPick(std::string category, std::string phrase)
        : category(std::move(category)), phrase(std::move(phrase)) {}

    std::string category;
    std::string phrase;
    std::string error;
};

inline ScriptedPick Fails(std::string error) {
    ScriptedPick pick;
    pick.error = std::move(error);
    return pick;
}

// A phrase source that returns its script in order and logs "NewPhrase" and "NewPhraseExcept" into
// the view's log, so the order of picks and window calls is checked together.
class ScriptedPhraseSource : public PhraseSource {
  public:
    explicit ScriptedPhraseSource(CallLog& log) : log_(log) {}

    std::vector<ScriptedPick> script;
    // Everything the selected categories could yield, for NewPhraseExcept; it returns the first
    // entry that is not unwanted.
    std::vector<ScriptedPick> catalogue;
    // When set, NewPhraseExcept throws PhraseDataError with it.
    std::string exceptError;
    // When set, used for picks past the end of the script (by pick number from 0).
    std::function<ScriptedPick(std::size_t)> generator;

    std::size_t picksMade = 0;

    void NewPhrase() override {
        log_.push_back("NewPhrase");
        const std::size_t number = picksMade++;
        ScriptedPick pick;
        if (number < script.size()) {
            pick = script[number];
        } else if (generator) {
            pick = generator(number);
        } else {
            ADD_FAILURE() << "the script has no pick " << number + 1;
            throw PhraseDataError("the script ran out");
        }
        Take(pick);
    }

    std::string GetPhrase() const override { return phrase_; }
    std::string GetCategory() const override { return category_; }

    bool NewPhraseExcept(const std::function<bool(std::string_view)>& isUnwanted) override {
        log_.push_back("NewPhraseExcept");
        if (!exceptError.empty())
            throw PhraseDataError(exceptError);
        for (const ScriptedPick& pick : catalogue) {
            if (!isUnwanted(pick.phrase)) {
                Take(pick);
                return true;
            }
        }
        return false;
    }

  private:
    void Take(const ScriptedPick& pick) {
        if (!pick.error.empty())
            throw PhraseDataError(pick.error);
        category_ = pick.category;
        phrase_ = pick.phrase;
    }

    CallLog& log_;
    std::string category_;
    std::string phrase_;
};

class LoggingRandom : public RandomSource {
  public:
    explicit LoggingRandom(CallLog& log) : log_(log) {}
    void SeedFromClock() override { log_.push_back("SeedFromClock"); }
    float NextSingle() override { return 0.0f; }

  private:
    CallLog& log_;
};
