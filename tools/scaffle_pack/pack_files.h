// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/data_paths.h"

// File access and names shared by the scaffle-pack commands.

// The source of a phrase file is its name followed by this.
inline constexpr std::string_view kSourceSuffix = ".txt";
inline constexpr std::string_view kCategorySourceName = "categories.txt";
// A source of 32767 phrases of 100 characters, each of up to 3 bytes in UTF-8, with room for
// comments; nothing larger is read.
inline constexpr std::size_t kMaxSourceBytes = 12u << 20;

// A directory argument without trailing slashes ("data/phrases/" -> "data/phrases"), so that
// the paths in messages read as the user would write them.
std::string TidyDirectory(std::string directory);

// At most the first maxBytes of a regular file, and the file's whole length; nothing with the
// reason in problem, as ReadWholeFile gives it.
struct FileStart {
    std::string bytes;
    std::uint64_t length = 0;
};
std::optional<FileStart> ReadFileStart(const std::string& path, std::size_t maxBytes,
                                       std::string& problem);

// The bytes of the records the game reads of a file at most: the first kMostRecords.
std::size_t MostBytesTheGameReads(std::size_t recordLength);

// The records of a data file that the game reads: at most the first kMostRecords.
std::optional<std::string> ReadRecordsTheGameReads(const std::string& path,
                                                   std::size_t recordLength, std::string& problem);

// The whole file, or nothing with the reason in problem ("there is no such file", ...). Only a
// regular file is read (a link is followed): a pipe, a device or a folder is refused without
// waiting on it, and so is a file over maxBytes, unread.
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes,
                                         std::string& problem);

// Why path, with links followed, is a pipe, a socket or a device rather than a file; nothing
// for a file, a folder or a missing path.
std::optional<std::string> SpecialFileProblem(const std::string& path);

// True when path, with links followed, leads out of folder. A path that does not resolve (a
// missing file) does not lead out: reading it reports what is wrong.
bool LeadsOutOf(const std::string& folder, const std::string& path);

std::string LowerAscii(std::string_view text);

// The error for a phrase file name with a step Windows keeps for a device (see below); nothing
// when it has none.
std::optional<std::string> WindowsReservedNameProblem(std::string_view name);

// The first step of name (steps split at "/" and "\") that Windows keeps for a device: "con",
// "prn", "aux", "nul", "com1" to "com9", "lpt1" to "lpt9", in any letter case and with any
// extension ("con.sfp"); nothing when there is none.
std::optional<std::string> WindowsReservedStep(std::string_view name);

// True when key (lower case) names one of the game's own files: its programs, its wave files,
// the README and LICENSE of a portable install.
bool IsGameFileName(std::string_view key);

// The warning for one of the five categories that no record carries.
std::string NoRecordCarriesProblem(const std::string& category);

// Windows-1252 text shown in quotes, as UTF-8; a control character shows as its code ("\x1B"),
// so that no text from a file can act on the terminal.
std::string Quoted(std::string_view cp1252);
