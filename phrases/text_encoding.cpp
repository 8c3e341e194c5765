// SPDX-License-Identifier: MIT
#include "phrases/text_encoding.h"

namespace {

// The characters of the bytes 0x80-0x9F; every other byte is the code point of its own value
// (ASCII and Latin-1). The five bytes Windows-1252 leaves undefined hold 0.
constexpr char32_t kBytes80To9F[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 0x88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 0x98
};

// An undefined byte reads as U+FFFD, the replacement character.
char32_t Cp1252CodePoint(unsigned char byte) {
    if (byte < 0x80 || byte > 0x9F)
        return byte;
    // The subtraction turns 0x80-0x9F into 0-31, so the index stays inside the table: byte 0x99
    // reads entry 25, U+2122.
    const char32_t codePoint = kBytes80To9F[byte - 0x80];
    return codePoint != 0 ? codePoint : 0xFFFD;
}

// The byte that holds codePoint in Windows-1252; nothing when it has none.
std::optional<char> Cp1252Byte(char32_t codePoint) {
    // U+0000 has to be taken here: the search below would match it to the first 0 entry and return
    // 0x81. U+0080-U+009F do go to the search and find nothing there.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    for (int i = 0; i < 32; ++i) {
        if (kBytes80To9F[i] == codePoint)
            return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

void AppendUtf8(std::string& text, char32_t codePoint) {
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        // Top five bits first, then the low six: U+00E9 becomes C3 A9.
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        // Windows-1252 and U+FFFD lie in the Basic Multilingual Plane: three bytes at most.
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// C0 controls and DEL, and the C1 controls U+0080-U+009F.
bool IsControl(char32_t codePoint) {
    // Below 0x80 the cast to char loses nothing, so the byte test can answer.
    if (codePoint < 0x80)
        return IsControlCharacter(static_cast<char>(codePoint));
    return codePoint <= 0x9F;
}

void AppendEscaped(std::string& text, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : bytes) {
        // Where char is signed, a byte from 0x80 up would shift to a negative index into kHex.
        const auto byte = static_cast<unsigned char>(c);
        text += "\\x";
        text += kHex[byte >> 4];
        text += kHex[byte & 0x0F];
    }
}

}  // namespace

std::string PrintableFileName(std::string_view bytes) {
    std::string text;
    // Each bad byte is escaped by itself and decoding resumes right after it, so readable
    // characters that follow survive: 61 FF 62 gives a\xFFb. A control that takes two bytes, such
    // as U+0085, is escaped whole as \xC2\x85.
    while (!bytes.empty()) {
        char32_t codePoint = 0;
        const std::size_t length = Utf8SequenceAt(bytes, codePoint);
        if (length == 0)
            AppendEscaped(text, bytes.substr(0, 1));
        else if (IsControl(codePoint))
            AppendEscaped(text, bytes.substr(0, length));
        else
            text.append(bytes.substr(0, length));
        // A length of 0 must still consume one byte, or the loop would never end.
        bytes.remove_prefix(length == 0 ? 1 : length);
    }
    return text;
}

std::string Cp1252ToUtf8(std::string_view cp1252) {
    std::string utf8;
    utf8.reserve(cp1252.size());
    for (const char c : cp1252)
        AppendUtf8(utf8, Cp1252CodePoint(static_cast<unsigned char>(c)));
    return utf8;
}

// One bad sequence or unsupported character discards the whole result. U+FFFD has no byte either,
// so text in which Cp1252ToUtf8 replaced an undefined byte does not convert back.
std::optional<std::string> Utf8ToCp1252(std::string_view utf8) {
    std::string cp1252;
    cp1252.reserve(utf8.size());
    while (!utf8.empty()) {
        char32_t codePoint = 0;
        const std::size_t length = Utf8SequenceAt(utf8, codePoint);
        if (length == 0)
            return std::nullopt;
        const std::optional<char> byte = Cp1252Byte(codePoint);
        if (!byte)
            return std::nullopt;
        cp1252 += *byte;
        utf8.remove_prefix(length);
    }
    return cp1252;
}

// codePoint may already be overwritten when 0 is returned, so callers must test the length first.
std::size_t Utf8SequenceAt(std::string_view bytes, char32_t& codePoint) {
    if (bytes.empty())
        return 0;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t lowest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        lowest = 0x80;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        lowest = 0x800;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        lowest = 0x10000;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // Checked before the loop, which reads bytes[i] without a bounds test of its own.
    if (bytes.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x02 through 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // The lead byte alone cannot rule these out: C0 80 decodes to 0, below the 0x80 that two bytes
    // must reach, and F4 90 80 80 decodes to 0x110000.
    if (codePoint < lowest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

std::string Cp1252ToUpper(std::string_view cp1252) {
    std::string upper(cp1252);
    for (char& c : upper) {
        const auto byte = static_cast<unsigned char>(c);
        // 0xF7 is the division sign, and 0x20 below it lies the multiplication sign, not a
        // capital.
        if ((byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7)) {
            c = static_cast<char>(byte - 0x20);
        } else if (byte == 0x9A || byte == 0x9C || byte == 0x9E) {  // š œ ž
            c = static_cast<char>(byte - 0x10);
        } else if (byte == 0xFF) {  // ÿ
            // Subtracting 0x20 here would give 0xDF, which is ß.
            c = static_cast<char>(0x9F);
        }
    }
    return upper;
}

bool IsControlCharacter(char c) {
    // Unsigned, because a negative char would pass the test for less than 0x20.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// These must stay the same five bytes that hold 0 in kBytes80To9F.
bool IsUndefinedInCp1252(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}
