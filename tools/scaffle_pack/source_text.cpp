// SPDX-License-Identifier: MIT
#include "tools/scaffle_pack/source_text.h"

#include <cstdio>

#include "phrases/records.h"
#include "phrases/text_encoding.h"

namespace {

// Length of the well-formed UTF-8 sequence that starts at text[at], or 0 when none starts
// there: no overlong forms, no surrogates (ED A0 80 is not U+D800), nothing past U+10FFFF.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > text.size() || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

unsigned long CodePoint(std::string_view sequence) {
    static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    unsigned long value = static_cast<unsigned char>(sequence[0]) & kLeadMask[sequence.size()];
    for (std::size_t i = 1; i < sequence.size(); ++i)
        value = (value << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3F);
    return value;
}

// Characters that a terminal would act on or that show as nothing: named by code point only.
bool IsShownAsCodePointOnly(unsigned long c) {
    return c < 0xA0 || (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFFF) ||
           (c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000;
}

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
        ++number;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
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
    auto encoded = Utf8ToCp1252(text);
    const std::size_t before = problems.size();
    long column = line.column;
    bool inBadRun = false;
    for (std::size_t at = 0; at < text.size(); ++column) {
        const std::size_t length = SequenceLength(text, at);
        if (length == 0) {
            // One report for a run of bad bytes; the bytes are shown in hexadecimal.
            if (!inBadRun) {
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
        inBadRun = false;
        const std::string_view character = text.substr(at, length);
        if (!encoded && length > 1 && !Utf8ToCp1252(character)) {
            const unsigned long codePoint = CodePoint(character);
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
    if (!encoded)
        problems.push_back({line.column, "the line cannot be converted to Windows-1252"});
    return encoded;
}
