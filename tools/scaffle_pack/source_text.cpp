// SPDX-License-Identifier: MIT
#include "tools/scaffle_pack/source_text.h"

#include <cstdio>

#include "phrases/records.h"
#include "phrases/text_encoding.h"

namespace {

// Length of the UTF-8 sequence that starts at text[at], or 0 when none valid starts there.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 0;
    if (at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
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

}  // namespace

std::string TrimBlanks(std::string_view text) {
    return TrimCharacters(text, " \t");
}

std::vector<SourceLine> ReadSourceLines(std::string_view contents) {
    if (contents.starts_with("\xEF\xBB\xBF"))
        contents.remove_prefix(3);
    std::vector<SourceLine> lines;
    long number = 0;
    while (!contents.empty()) {
        const auto end = contents.find('\n');
        std::string_view line = contents.substr(0, end);
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        ++number;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        std::string text = TrimBlanks(line);
        if (text.empty() || text.front() == '#')
            continue;
        lines.push_back({number, std::move(text)});
    }
    return lines;
}

std::optional<std::string> EncodeSourceText(std::string_view utf8, std::string& problem) {
    if (auto encoded = Utf8ToCp1252(utf8))
        return encoded;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t length = SequenceLength(utf8, at);
        if (length == 0) {
            problem = "the line is not UTF-8 text; save the file as UTF-8";
            return std::nullopt;
        }
        const std::string_view character = utf8.substr(at, length);
        if (!Utf8ToCp1252(character)) {
            char codePoint[16];
            std::snprintf(codePoint, sizeof codePoint, "U+%04lX", CodePoint(character));
            problem = "the character \"" + std::string(character) + "\" (" + codePoint +
                      ") has no place in Windows-1252, the code page of the data files";
            return std::nullopt;
        }
        at += length;
    }
    problem = "the line cannot be converted to Windows-1252";
    return std::nullopt;
}
