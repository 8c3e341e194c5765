// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "phrases/data_paths.h"

// File access and names shared by the scaffle-pack commands.

// The source of a phrase file is its name followed by this.
inline constexpr std::string_view kSourceSuffix = ".txt";
inline constexpr std::string_view kCategorySourceName = "categories.txt";
// A directory argument without trailing slashes ("data/phrases/" -> "data/phrases"), so that
// the paths in messages read as the user would write them.
std::string TidyDirectory(std::string directory);

// The whole file, or nothing with the reason in problem ("there is no such file", ...).
std::optional<std::string> ReadWholeFile(const std::string& path, std::string& problem);

// Windows-1252 text shown in quotes, as UTF-8.
std::string Quoted(std::string_view cp1252);
