/*
 * Draws phrases through a ScafflePhrase that is built by the first pick and reused by later ones.
 * Until that pick, the phrase and the category come back empty.
 */
#include "game/phrase_picker.h"

#include "phrases/scaffle_phrase.h"

ScafflePhrasePicker::ScafflePhrasePicker(DataPaths paths, const CategoryFlags& flags,
                                         RandomSource& random)
    : paths_(std::move(paths)), flags_(flags), random_(random) {}

ScafflePhrasePicker::~ScafflePhrasePicker() = default;

void ScafflePhrasePicker::NewPhrase() {
    // Creating the picker performs its first pick.
    if (!phrase_) {
        phrase_ = std::make_unique<ScafflePhrase>(paths_, flags_, random_);
    } else {
        phrase_->NewPhrase();
    }
}

std::string ScafflePhrasePicker::GetPhrase() const {
    return phrase_ ? phrase_->GetPhrase() : std::string();
}

std::string ScafflePhrasePicker::GetCategory() const {
    return phrase_ ? phrase_->GetCategory() : std::string();
}

// With no ScafflePhrase yet, a plain pick is made first just to create it; the filtered pick then
// follows.
bool ScafflePhrasePicker::NewPhraseExcept(const std::function<bool(std::string_view)>& isUnwanted) {
    if (!phrase_)
        NewPhrase();
    return phrase_->NewPhraseExcept(isUnwanted);
}
