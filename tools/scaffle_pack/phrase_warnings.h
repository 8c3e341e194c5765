// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Phrases longer than this wrap into so many board lines that they crowd the score line.
inline constexpr std::size_t kLongPhraseCharacters = 60;

// What players would notice about a phrase as stored (Windows-1252) once the game shows it,
// the problems that matter in play first: a word the board cannot show whole, measured as the
// board lays it out; a phrase over kLongPhraseCharacters; a phrase with nothing to guess.
// Shared by check (per record) and build (per source line), so both say the same.
std::vector<std::string> PhraseWarnings(std::string_view phrase);
