// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The plain-text sources of a phrase pack: UTF-8, one entry a line; blank lines and lines whose
// first visible character is "#" are skipped.

struct SourceLine {
    long number;             // 1-based line in the file
    std::string text;        // without the line end and without surrounding spaces and tabs
    long column = 1;         // 1-based column, in characters, at which text starts
    std::size_t offset = 0;  // byte offset in the file at which text starts
};

// The lines that hold an entry. Accepts "\n" and "\r\n" line ends and a leading byte-order mark.
std::vector<SourceLine> ReadSourceLines(std::string_view contents);

// One thing in a line that keeps it from becoming Windows-1252 text.
struct CharacterProblem {
    long column;  // 1-based, in characters of the file's line
    std::string message;
};

// line.text in Windows-1252, or nothing with every bad character of the line in problems: bytes
// that are not UTF-8 (named by their byte offset in the file, never echoed), and each character
// that Windows-1252 cannot hold, named with its code point.
std::optional<std::string> EncodeSourceText(const SourceLine& line,
                                            std::vector<CharacterProblem>& problems);

// Surrounding spaces and tabs removed.
std::string TrimBlanks(std::string_view text);
