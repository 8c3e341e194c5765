// SPDX-License-Identifier: MIT
#include "phrases/text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

// One conversion with glibc's iconv. On a sequence it cannot convert, onInvalid decides:
// it may append a replacement and return true to skip one input byte, or return false to fail.
template <typename OnInvalid>
std::optional<std::string> Convert(const char* from, const char* to, std::string_view input,
                                   OnInvalid onInvalid) {
    iconv_t descriptor = iconv_open(to, from);
    if (descriptor == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string output;
    std::vector<char> buffer(4 * input.size() + 16);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    bool ok = true;
    while (inLeft > 0) {
        char* out = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t result = iconv(descriptor, &in, &inLeft, &out, &outLeft);
        output.append(buffer.data(), out);
        if (result != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG)
            continue;
        if (!onInvalid(output)) {
            ok = false;
            break;
        }
        ++in;
        --inLeft;
    }
    iconv_close(descriptor);
    if (!ok)
        return std::nullopt;
    return output;
}

// The length of the valid UTF-8 sequence at the start of bytes and its code point; 0 when the
// bytes there are no valid sequence (stray continuation, overlong, surrogate, past U+10FFFF).
std::size_t Utf8SequenceAt(std::string_view bytes, char32_t& codePoint) {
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
    if (bytes.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < lowest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

// C0 controls and DEL, and the C1 controls U+0080-U+009F.
bool IsControl(char32_t codePoint) {
    if (codePoint < 0x80)
        return IsControlCharacter(static_cast<char>(codePoint));
    return codePoint <= 0x9F;
}

void AppendEscaped(std::string& text, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text += "\\x";
        text += kHex[byte >> 4];
        text += kHex[byte & 0x0F];
    }
}

}  // namespace

std::string PrintableFileName(std::string_view bytes) {
    std::string text;
    while (!bytes.empty()) {
        char32_t codePoint = 0;
        const std::size_t length = Utf8SequenceAt(bytes, codePoint);
        if (length == 0)
            AppendEscaped(text, bytes.substr(0, 1));
        else if (IsControl(codePoint))
            AppendEscaped(text, bytes.substr(0, length));
        else
            text.append(bytes.substr(0, length));
        bytes.remove_prefix(length == 0 ? 1 : length);
    }
    return text;
}

std::string Cp1252ToUtf8(std::string_view cp1252) {
    // The ASCII range reads the same in both, and most texts lie in it. They skip iconv, whose
    // converter, opened anew for each call, costs more than the rest of a guess does.
    if (std::all_of(cp1252.begin(), cp1252.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(cp1252);
    auto converted = Convert("WINDOWS-1252", "UTF-8", cp1252, [](std::string& output) {
        output += "\xEF\xBF\xBD";
        return true;
    });
    return converted.value_or(std::string());
}

std::optional<std::string> Utf8ToCp1252(std::string_view utf8) {
    return Convert("UTF-8", "WINDOWS-1252", utf8, [](std::string&) { return false; });
}

std::string Cp1252ToUpper(std::string_view cp1252) {
    std::string upper(cp1252);
    for (char& c : upper) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7)) {
            c = static_cast<char>(byte - 0x20);
        } else if (byte == 0x9A || byte == 0x9C || byte == 0x9E) {  // š œ ž
            c = static_cast<char>(byte - 0x10);
        } else if (byte == 0xFF) {  // ÿ
            c = static_cast<char>(0x9F);
        }
    }
    return upper;
}

bool IsControlCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

bool IsUndefinedInCp1252(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}
