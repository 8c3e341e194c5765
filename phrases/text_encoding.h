// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The data files hold single-byte Windows-1252 text. The game works on those bytes (one byte
// is one character) and converts to UTF-8 only for display.

// Bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become U+FFFD.
std::string Cp1252ToUtf8(std::string_view cp1252);

// Nothing when the text is not valid UTF-8 or holds a character Windows-1252 cannot hold.
std::optional<std::string> Utf8ToCp1252(std::string_view utf8);

// The length (1 to 4) of the well-formed UTF-8 sequence at the start of bytes, with its code
// point in codePoint; 0 when none starts there: empty bytes, a stray continuation byte, a cut
// sequence, an overlong form, a surrogate (ED A0 80 is not U+D800) or a value past U+10FFFF.
std::size_t Utf8SequenceAt(std::string_view bytes, char32_t& codePoint);

// Capitals of Windows-1252 text: a-z and the accented small letters that have a capital.
std::string Cp1252ToUpper(std::string_view cp1252);

// A control character (0x00-0x1F, 0x7F): no letter the board can show.
bool IsControlCharacter(char c);

// A byte Windows-1252 leaves undefined: 0x81, 0x8D, 0x8F, 0x90, 0x9D.
bool IsUndefinedInCp1252(char c);

// A file name or path as the system gives it (bytes, UTF-8 by convention), for a message: valid
// UTF-8 stays as it is; control characters and bytes that are not UTF-8 are written as \xNN, so
// a name can neither cut a message short nor break or hide its lines.
std::string PrintableFileName(std::string_view bytes);
