// SPDX-License-Identifier: MIT
#include "game/phrase_source.h"

#include "phrases/scaffle_phrase.h"

ScafflePhraseSource::ScafflePhraseSource(DataPaths paths, const CategoryFlags& flags,
                                         RandomSource& random)
    : paths_(std::move(paths)), flags_(flags), random_(random) {}

// Defaulted here, where ScafflePhrase is a complete type, because the unique_ptr must be able to
// delete it.
ScafflePhraseSource::~ScafflePhraseSource() = default;

void ScafflePhraseSource::NewPhrase() {
    // Creating the ScafflePhrase performs its first pick.
    if (!phrase_) {
        // If the construction throws, phrase_ stays null and the next pick tries to create it
        // again.
        phrase_ = std::make_unique<ScafflePhrase>(paths_, flags_, random_);
    } else {
        phrase_->NewPhrase();
    }
}

std::string ScafflePhraseSource::GetPhrase() const {
    return phrase_ ? phrase_->GetPhrase() : std::string();
}

std::string ScafflePhraseSource::GetCategory() const {
    return phrase_ ? phrase_->GetCategory() : std::string();
}

// As the very first call this draws twice: NewPhrase creates the ScafflePhrase with an unfiltered
// pick, then the filtered one runs.
bool ScafflePhraseSource::NewPhraseExcept(const std::function<bool(std::string_view)>& isUnwanted) {
    if (!phrase_)
        NewPhrase();
    return phrase_->NewPhraseExcept(isUnwanted);
}
