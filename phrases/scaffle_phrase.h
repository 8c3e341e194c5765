// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "phrases/category_flags.h"
#include "phrases/random_source.h"
#include "storage/data_paths.h"

// A data file that cannot serve a pick. what() names the file (and the record where one is at
// fault) and the problem, in words for the player.
class PhraseDataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The random phrase picker. Every pick opens the category file and one phrase file read-only,
// reads single records and closes them again; nothing is cached between picks.
class ScafflePhrase {
  public:
    // Performs one pick. Throws PhraseDataError. The flags and the generator must outlive it.
    ScafflePhrase(DataPaths paths, const CategoryFlags& flags, RandomSource& random);

    // The phrase of the last pick, bytes as stored (Windows-1252), stripped of spaces.
    std::string GetPhrase() const;
    // The category name of the last pick: one of "Person", "Thing", "Place", "Movies",
    // "T.V. Shows".
    std::string GetCategory() const;
    // Performs one pick. Throws PhraseDataError and then leaves the last pick in place.
    void NewPhrase();

    // Picks among the phrases of the selected categories for which isUnwanted is false, each
    // with the odds that a plain pick gives it, with one draw. Returns false and leaves the
    // last pick in place when every phrase is unwanted. Throws PhraseDataError.
    bool NewPhraseExcept(const std::function<bool(std::string_view phrase)>& isUnwanted);

  private:
    std::string mPhrase;
    std::string mCategory;

    DataPaths paths_;
    const CategoryFlags& flags_;
    RandomSource& random_;
};
