// SPDX-License-Identifier: MIT
#include "phrases/categories.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace {

// Every field of the selection belongs to a line of the table.
static_assert(sizeof(CategoryFlags) == kCategories.size() * sizeof(std::int16_t));

// Each table line holds a pointer to its field in CategoryFlags, and .* reaches that field. All
// are cleared first because a fresh CategoryFlags has every category selected.
CategoryFlags Only(const Category& selected) {
    CategoryFlags flags;
    for (const Category& category : kCategories)
        flags.*category.flag = 0;
    flags.*selected.flag = 1;
    return flags;
}

TEST(CategoryTableTest, EachHasItsOwnFlagSelectedAtFirst) {
    for (const Category& category : kCategories) {
        // Two lines sharing a flag would be switched on and off together, so every line is
        // compared with every other.
        for (const Category& other : kCategories) {
            if (&other != &category) {
                EXPECT_NE(other.flag, category.flag) << category.name << " and " << other.name;
            }
        }
        EXPECT_EQ(CategoryFlags{}.*category.flag, 1) << category.name;
    }
}

TEST(CategoryTableTest, FoundByNameAndPickedByItsFlagAlone) {
    for (const Category& category : kCategories) {
        // Compares addresses: the result has to be the table's own entry, not an equal copy.
        EXPECT_EQ(FindCategory(category.name), &category) << category.name;
        const CategoryFlags only = Only(category);
        for (const Category& other : kCategories)
            EXPECT_EQ(IsSelectedCategory(other.name, only), &other == &category)
                << other.name << " with only " << category.name << " selected";
        // With one category selected, the list is just its name in double quotes, with no
        // separator.
        std::string quoted(1, '"');
        quoted.append(category.name).push_back('"');
        EXPECT_EQ(QuotedCategoryNames(only), quoted);
    }
}

TEST(CategoryTableTest, NamesCaptionsAndBoxesEachUsedOnce) {
    std::set<std::string_view> names;
    std::set<std::string_view> captions;
    std::set<std::string_view> boxes;
    for (const Category& category : kCategories) {
        // insert reports false in second when the value is already in the set, so the first
        // repeated name, caption or box fails with its text.
        EXPECT_TRUE(names.insert(category.name).second) << category.name;
        EXPECT_TRUE(captions.insert(category.caption).second) << category.caption;
        EXPECT_TRUE(boxes.insert(category.boxName).second) << category.boxName;
        // Controls carry their type prefix.
        EXPECT_EQ(category.boxName.substr(0, 3), "chk") << category.boxName;
    }
}

TEST(CategoryTableTest, BoxesDoNotOverlap) {
    for (const Category& a : kCategories) {
        const TwipsPlace& p = a.boxPlace;
        EXPECT_TRUE(p.left >= 0 && p.top >= 0 && p.width > 0 && p.height > 0) << a.boxName;
        for (const Category& b : kCategories) {
            // A box always overlaps itself, so it is skipped, by address.
            if (&a == &b)
                continue;
            const TwipsPlace& q = b.boxPlace;
            // Two boxes are apart if one ends before or exactly where the other begins, across or
            // down. Touching edges are allowed: a box at left 0 with width 100 and one at left 100
            // pass.
            const bool apart = p.left + p.width <= q.left || q.left + q.width <= p.left ||
                               p.top + p.height <= q.top || q.top + q.height <= p.top;
            EXPECT_TRUE(apart) << a.boxName << " overlaps " << b.boxName;
        }
    }
}

}  // namespace
