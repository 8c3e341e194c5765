// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// The program-wide category selection. A category is selected only when its flag is exactly 1;
// every start begins with all five selected. The picker reads the flags at every pick.
struct CategoryFlags {
    std::int16_t CatPerson = 1;
    std::int16_t CatThing = 1;
    std::int16_t CatPlace = 1;
    std::int16_t CatMovie = 1;
    std::int16_t CatTV = 1;
};
