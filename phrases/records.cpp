// SPDX-License-Identifier: MIT
#include "phrases/records.h"

#include <stdexcept>

namespace {

std::string_view FieldOf(std::string_view record, std::size_t offset, std::size_t width) {
    // substr throws when offset lies past the end. In a 20-byte record, the field at offset 30 is
    // therefore empty.
    if (offset >= record.size())
        return {};
    return record.substr(offset, width);
}

}  // namespace

std::string TrimCharacters(std::string_view text, std::string_view characters) {
    const auto first = text.find_first_not_of(characters);
    // Empty text, or text made up of the trimmed characters alone, ends here.
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(characters);
    // For "  TV " first is 2 and last is 3, so two bytes are kept.
    return std::string(text.substr(first, last - first + 1));
}

std::string StripSpaces(std::string_view text) {
    return TrimCharacters(text, " ");
}

std::string PadField(std::string_view text, std::size_t width) {
    // Checked before resize, which would silently cut longer text.
    if (text.size() > width) {
        throw std::length_error("the text \"" + std::string(text) + "\" is longer than " +
                                std::to_string(width) + " bytes");
    }
    std::string field(text);
    field.resize(width, ' ');
    return field;
}

CategoryRecord CategoryRecord::Parse(std::string_view bytes) {
    // Missing bytes of a short record would have been spaces, so they strip away too.
    return {StripSpaces(FieldOf(bytes, kCategoryOffset, kCategoryWidth)),
            StripSpaces(FieldOf(bytes, kPhraseFileOffset, kPhraseFileWidth)),
            StripSpaces(FieldOf(bytes, kSettingOffset, kSettingWidth))};
}

std::string CategoryRecord::Serialize() const {
    // The order and widths must match the offsets Parse reads: 30 bytes put PhraseFile at 30, and
    // 60 more put Setting at 90.
    return PadField(Category, kCategoryWidth) + PadField(PhraseFile, kPhraseFileWidth) +
           PadField(Setting, kSettingWidth);
}

PhraseRecord PhraseRecord::Parse(std::string_view bytes) {
    // Position 0 is valid even for empty bytes, which give an empty phrase; bytes after the first
    // 100 are ignored.
    return {StripSpaces(bytes.substr(0, kLength))};
}

std::string PhraseRecord::Serialize() const {
    return PadField(PhraseText, kLength);
}
