// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The two fixed-length record formats of the data files. Text is single-byte Windows-1252,
// left-aligned and padded with spaces; there is no terminator and no length byte.

// Records are numbered from 1 in 16 bits: a file holds at most this many, and any bytes past
// them are never read.
inline constexpr long kMostRecords = 32767;

// sfcat.sfc: Category bytes 0-29, PhraseFile bytes 30-89, Setting bytes 90-189.
struct CategoryRecord {
    static constexpr std::size_t kLength = 190;
    static constexpr std::size_t kCategoryOffset = 0, kCategoryWidth = 30;
    static constexpr std::size_t kPhraseFileOffset = 30, kPhraseFileWidth = 60;
    static constexpr std::size_t kSettingOffset = 90, kSettingWidth = 100;

    std::string Category;    // stripped
    std::string PhraseFile;  // stripped
    std::string Setting;     // stripped

    // Reads each field whole and strips it; a short record reads as if padded with spaces.
    static CategoryRecord Parse(std::string_view bytes);
    // The 190 stored bytes. Throws std::length_error when a field does not fit its width.
    std::string Serialize() const;
};

// A phrase file: one PhraseText of 100 bytes per record.
struct PhraseRecord {
    static constexpr std::size_t kLength = 100;

    std::string PhraseText;  // stripped

    static PhraseRecord Parse(std::string_view bytes);
    std::string Serialize() const;
};

// text without the leading and trailing bytes that are among characters.
std::string TrimCharacters(std::string_view text, std::string_view characters);

// Removes leading and trailing spaces (0x20) only; tabs and NULs stay part of the text.
std::string StripSpaces(std::string_view text);

// text followed by spaces up to width. Throws std::length_error when text is longer.
std::string PadField(std::string_view text, std::size_t width);
