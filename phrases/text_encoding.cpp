#include "phrases/text_encoding.h"

#include <iconv.h>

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

}  // namespace

std::string Cp1252ToUtf8(std::string_view cp1252) {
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
