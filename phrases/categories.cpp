// SPDX-License-Identifier: MIT
#include "phrases/categories.h"

// The result points into kCategories, so it stays valid for the whole run. The comparison is
// case-sensitive: "movies" does not find "Movies".
const Category* FindCategory(std::string_view name) {
    for (const Category& category : kCategories) {
        if (category.name == name)
            return &category;
    }
    return nullptr;
}

bool IsSelectedCategory(std::string_view name, const CategoryFlags& selected) {
    const Category* category = FindCategory(name);
    // The null test must come first, since the flag is reached through category. A flag of -1
    // counts as unselected.
    return category != nullptr && selected.*category->flag == 1;
}

std::string QuotedCategoryNames(const CategoryFlags& selected) {
    std::string names;
    for (const Category& category : kCategories) {
        if (selected.*category.flag != 1)
            continue;
        // Each entry adds at least its quotes, so names is empty just before the first.
        if (!names.empty())
            names += ", ";
        names += '"';
        names += category.name;
        names += '"';
    }
    return names;
}
