// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The plain-text sources of a phrase pack: UTF-8, one entry a line; blank lines and lines whose
// first visible character is "#" are skipped.

struct SourceLine {
    long number;       // 1-based line in the file
    std::string text;  // without the line end and without surrounding spaces and tabs
};

// The lines that hold an entry. Accepts "\n" and "\r\n" line ends and a leading byte-order mark.
std::vector<SourceLine> ReadSourceLines(std::string_view contents);

// text in Windows-1252, or nothing with the reason in problem: the line is not UTF-8, or the
// first character that Windows-1252 cannot hold, named with its code point.
std::optional<std::string> EncodeSourceText(std::string_view utf8, std::string& problem);

// Surrounding spaces and tabs removed.
std::string TrimBlanks(std::string_view text);
