// SPDX-License-Identifier: MIT
#include "tools/scaffle_pack/source_text.h"

#include <cstdio>

#include "phrases/records.h"
#include "phrases/text_encoding.h"

namespace {

// Characters that a terminal would act on or that show as nothing: named by code point only.
bool IsShownAsCodePointOnly(char32_t c) {
    return c < 0xA0 || (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFFF) ||
           (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xE0000 && c <= 0xE007F) || c >= 0xF0000;
}

// The digit count is a minimum, padded with zeros: with 4 digits, 0x153 gives U+0153 and 0x1F600
// gives U+1F600.
std::string Hex(unsigned long value, int digits, const char* prefix) {
    char text[24];
    std::snprintf(text, sizeof text, "%s%0*lX", prefix, digits, value);
    return text;
}

}  // namespace

std::string TrimBlanks(std::string_view text) {
    return TrimCharacters(text, " \t");
}

std::vector<SourceLine> ReadSourceLines(std::string_view contents) {
    std::size_t offset = 0;
    // Skipping the mark here keeps it out of the first line's column, while byte offsets still
    // count its three bytes.
    if (contents.starts_with("\xEF\xBB\xBF"))
        offset = 3;
    std::vector<SourceLine> lines;
    long number = 0;
    while (offset < contents.size()) {
        const auto end = contents.find('\n', offset);
        std::string_view line = contents.substr(
            offset, end == std::string_view::npos ? std::string_view::npos : end - offset);
        const std::size_t lineStart = offset;
        offset = end == std::string_view::npos ? contents.size() : end + 1;
        // Counted before any line is skipped, so numbers match the file even after blank lines and
        // "#" lines.
        ++number;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // For a line of two spaces and "cat", first is 2: column 3, and an offset two bytes past
        // the line's start.
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#')
            continue;
        // Spaces and tabs are one character each, so the column is one past them.
        lines.push_back(
            {number, TrimBlanks(line), static_cast<long>(first) + 1, lineStart + first});
    }
    return lines;
}

std::optional<std::string> EncodeSourceText(const SourceLine& line,
                                            std::vector<CharacterProblem>& problems) {
    const std::string_view text = line.text;
    // The whole line is converted once; the loop below looks for the characters to blame and tests
    // them singly only if this failed.
    auto encoded = Utf8ToCp1252(text);
    // The caller's list may already hold problems, so only growth past this size counts against
    // this line.
    const std::size_t before = problems.size();
    long column = line.column;
    bool inBadRun = false;
    // The column moves on by one for each character or bad byte, while at moves by bytes. In "a",
    // two bad bytes, "b", the single report is at column 2 and "b" is column 4.
    for (std::size_t at = 0; at < text.size(); ++column) {
        char32_t codePoint = 0;
        const std::size_t length = Utf8SequenceAt(text.substr(at), codePoint);
        if (length == 0) {
            // One report for a run of bad bytes; the bytes are shown in hexadecimal.
            if (!inBadRun) {
                // Without the cast, a byte above 0x7F could be sign-extended and print with extra
                // leading F digits.
                const auto byte = static_cast<unsigned char>(text[at]);
                problems.push_back(
                    {column, "not UTF-8: the byte " + Hex(byte, 2, "0x") + " at byte offset " +
                                 std::to_string(line.offset + at) +
                                 " of the file starts no UTF-8 character; save the file as UTF-8"});
            }
            inBadRun = true;
            ++at;
            continue;
        }
        // A good character ends the run, so bad bytes after it are reported anew.
        inBadRun = false;
        const std::string_view character = text.substr(at, length);
        if (!encoded && length > 1 && !Utf8ToCp1252(character)) {
            std::string named = Hex(codePoint, 4, "U+");
            if (!IsShownAsCodePointOnly(codePoint)) {
                std::string shown = "\"";
                shown.append(character).append("\" (").append(named).append(")");
                named = std::move(shown);
            }
            problems.push_back({column, named + " has no Windows-1252 form"});
        }
        at += length;
    }
    if (problems.size() != before)
        return std::nullopt;
    // Reached with no character blamed, so a failed conversion still leaves the caller a message.
    if (!encoded)
        problems.push_back({line.column, "the line cannot be converted to Windows-1252"});
    return encoded;
}
