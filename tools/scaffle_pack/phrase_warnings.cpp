// SPDX-License-Identifier: MIT
#include "tools/scaffle_pack/phrase_warnings.h"

#include <algorithm>

#include "phrases/text_encoding.h"
#include "tools/scaffle_pack/board_fit.h"
#include "tools/scaffle_pack/pack_files.h"

// Collects warnings in a fixed order by measuring an upper-case copy of the phrase while quoting
// the phrase as written; an empty result means nothing to report.
std::vector<std::string> PhraseWarnings(std::string_view phrase) {
    std::vector<std::string> warnings;
    const std::string upper = Cp1252ToUpper(phrase);
    // Word positions found in the upper-case copy are used to cut the original phrase, so
    // upper-casing must keep every byte in its place.
    for (const auto& word : WordsThatDoNotFit(upper, kBoardFontWidths)) {
        const std::string cut =
            word.charactersCut == 1
                ? "its last character runs"
                : "its last " + std::to_string(word.charactersCut) + " characters run";
        warnings.push_back("the word " + Quoted(phrase.substr(word.start, word.length)) +
                           " is too wide for the board: " + cut +
                           " past the right edge and cannot be seen");
    }
    // Windows-1252 holds one character per byte, so size() counts characters: 60 pass, 61 warn.
    if (phrase.size() > kLongPhraseCharacters) {
        warnings.push_back("the phrase is " + std::to_string(phrase.size()) +
                           " characters long; over " + std::to_string(kLongPhraseCharacters) +
                           " it crowds the board");
    }
    // Accented letters do not count, and an empty phrase gets this warning too.
    if (std::none_of(upper.begin(), upper.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
        warnings.push_back("the phrase " + Quoted(phrase) +
                           " holds no letter A to Z, so there is nothing to guess");
    }
    return warnings;
}
