#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// File access and names shared by the scaffle-pack commands.

inline constexpr std::string_view kCategoryFileName = "sfcat.sfc";
// The source of a phrase file is its name followed by this.
inline constexpr std::string_view kSourceSuffix = ".txt";
inline constexpr std::string_view kCategorySourceName = "categories.txt";
// Record numbers are signed 16-bit in the game.
inline constexpr long kMaxRecords = 32767;

// The five names the game picks, in the order of its category dialog.
const std::vector<std::string>& CategoryNames();
bool IsCategoryName(std::string_view name);
// How the category dialog shows a category name ("Things" for "Thing").
std::string CategoryCaption(std::string_view name);
// "Person", "Thing", "Place", "Movies", "T.V. Shows" — quoted, for messages.
std::string QuotedCategoryNames();

// A directory argument without trailing slashes ("data/phrases/" -> "data/phrases"), so that
// the paths in messages read as the user would write them.
std::string TidyDirectory(std::string directory);

// The whole file, or nothing with the reason in problem ("there is no such file", ...).
std::optional<std::string> ReadWholeFile(const std::string& path, std::string& problem);

// Writes bytes to a temporary file beside path and renames it over path, so that readers see
// the old file or the new one, never a part. Returns the reason when it fails.
std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes);

// Windows-1252 text shown in quotes, as UTF-8.
std::string Quoted(std::string_view cp1252);
