// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "phrases/category_flags.h"

// One of the five categories: the name its records carry, the caption of its box in the
// category dialog, and its flag in the selection.
struct Category {
    std::string_view name;
    std::string_view caption;
    std::int16_t CategoryFlags::*flag;
};

// The five categories, in the order a record's name is checked against them.
inline constexpr std::array<Category, 5> kCategories{{
    {"Person", "Person", &CategoryFlags::CatPerson},
    {"Thing", "Things", &CategoryFlags::CatThing},
    {"Place", "Place", &CategoryFlags::CatPlace},
    {"Movies", "Movies", &CategoryFlags::CatMovie},
    {"T.V. Shows", "Television Shows", &CategoryFlags::CatTV},
}};

// The category whose records carry exactly name; nullptr for any other text.
const Category* FindCategory(std::string_view name);

// Whether the picker takes a record of the category named name: name is exactly one of the
// five and its flag in selected is exactly 1.
bool IsSelectedCategory(std::string_view name, const CategoryFlags& selected);

// The category with this flag.
const Category& CategoryOfFlag(std::int16_t CategoryFlags::*flag);

// The names of the selected categories in quotes, for messages: "Person", "Movies". The
// default selection holds all five.
std::string QuotedCategoryNames(const CategoryFlags& selected = CategoryFlags{});
