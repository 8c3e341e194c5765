// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/data_files.h"

// Every file under dir with its bytes, by path relative to dir.
inline std::map<std::string, std::string> Snapshot(const std::string& dir) {
    std::map<std::string, std::string> files;
    if (!std::filesystem::exists(dir))
        return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) {
            files[std::filesystem::relative(entry.path(), dir).string()] =
                ReadBytes(entry.path().string());
        }
    }
    return files;
}

// Text sources: file name relative to the source directory -> contents.
using SourceFiles = std::map<std::string, std::string>;

inline void WriteSources(const std::string& dir, const SourceFiles& files) {
    for (const auto& [name, contents] : files)
        WriteBytes(dir + "/" + name, contents);
}

// A small valid source set with one phrase file per category.
inline SourceFiles FiveCategorySources() {
    return {{"categories.txt",
             "Person | person.sfp\nThing | thing.sfp\nPlace | place.sfp\nMovies | movies.sfp\n"
             "T.V. Shows | tv.sfp\n"},
            {"person.sfp.txt", "Albert Einstein\nBeyoncé\n"},
            {"thing.sfp.txt", "Umbrella\nCrème Brûlée\n"},
            {"place.sfp.txt", "Eiffel Tower\nSão Paulo\n"},
            {"movies.sfp.txt", "Toy Story 2\n2001: A Space Odyssey\n"},
            {"tv.sfp.txt", "Friends\nThat '70s Show\n"}};
}
