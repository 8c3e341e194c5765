// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "phrases/category_table.h"

// The program-wide category selection: one field per category of SCAFFLE_CATEGORIES
// (CatPerson, CatThing, ...), in its order. A category is selected only when its flag is
// exactly 1; every start begins with all of them selected. The picker reads the flags at every
// pick.
struct CategoryFlags {
#define SCAFFLE_CATEGORY_FLAG(flag, ...) std::int16_t flag = 1;
    SCAFFLE_CATEGORIES(SCAFFLE_CATEGORY_FLAG)
#undef SCAFFLE_CATEGORY_FLAG
};
