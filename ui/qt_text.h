// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <string_view>

// The core hands every text to the window as UTF-8.
inline QString Utf8ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
