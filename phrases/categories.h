// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "phrases/category_flags.h"

// A box's place in the category dialog, in twips.
struct TwipsPlace {
    int left;
    int top;
    int width;
    int height;
};

// One of the categories: the name its records carry, the caption of its box in the category
// dialog, its flag in the selection, and the box's object name and place.
struct Category {
    std::string_view name;
    std::string_view caption;
    std::int16_t CategoryFlags::*flag;
    std::string_view boxName;
    TwipsPlace boxPlace;
};

// The categories of SCAFFLE_CATEGORIES, in the order a record's name is checked against them.
inline constexpr auto kCategories = std::to_array<Category>({
#define SCAFFLE_CATEGORY_ENTRY(flag, name, caption, box, left, top, width, height) \
    {name, caption, &CategoryFlags::flag, box, {left, top, width, height}},
    SCAFFLE_CATEGORIES(SCAFFLE_CATEGORY_ENTRY)
#undef SCAFFLE_CATEGORY_ENTRY
});

// The category whose records carry exactly name; nullptr for any other text.
const Category* FindCategory(std::string_view name);

// Whether the picker takes a record of the category named name: name is exactly one of the
// categories and its flag in selected is exactly 1.
bool IsSelectedCategory(std::string_view name, const CategoryFlags& selected);

// The names of the selected categories in quotes, for messages: "Person", "Movies". The
// default selection holds them all.
std::string QuotedCategoryNames(const CategoryFlags& selected = CategoryFlags{});
