// SPDX-License-Identifier: MIT
#pragma once

// The categories, one line each, in the order a record's category name is checked against
// them. CategoryFlags, kCategories and the category dialog are all made from this list:
//   flag      the category's field in CategoryFlags
//   name      the name its records carry
//   caption   the caption of its box in the category dialog
//   box       the object name of that box
//   left, top, width, height   the box's place in the dialog, in twips; the dialog lists the
//             boxes and runs its focus through them from the top down
// A new category needs a line here, its phrases in data/phrases, and room for its box: the
// dialog's height in ui/select_cat.cpp.
// clang-format off
#define SCAFFLE_CATEGORIES(X)                                                                   \
    /* flag     name          caption             box          left  top   width height */      \
    X(CatPerson, "Person",     "Person",           "chkPerson", 300,  720, 1995, 255)           \
    X(CatThing,  "Thing",      "Things",           "chkThing",  300, 1620, 1995, 255)           \
    X(CatPlace,  "Place",      "Place",            "chkPlace",  300, 1020, 1995, 255)           \
    X(CatMovie,  "Movies",     "Movies",           "chkMovie",  300,  420, 1935, 255)           \
    X(CatTV,     "T.V. Shows", "Television Shows", "chkTV",     300, 1320, 1995, 255)
// clang-format on
