// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <ostream>

// Lets GoogleTest show colours as "(r, g, b, a)" in failure messages.
inline void PrintTo(const QColor& colour, std::ostream* out) {
    *out << "(" << colour.red() << ", " << colour.green() << ", " << colour.blue() << ", "
         << colour.alpha() << ")";
}
