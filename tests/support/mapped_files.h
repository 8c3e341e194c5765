// SPDX-License-Identifier: MIT
#pragma once

#include <fstream>
#include <string>
#include <string_view>

// The first file mapped into this process whose path contains part, from /proc/self/maps;
// empty when there is none.
inline std::string MappedFile(std::string_view part) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const std::string::size_type path = line.find('/');
        if (path != std::string::npos && line.find(part, path) != std::string::npos)
            return line.substr(path);
    }
    return "";
}

// Parts of the names of SDL and of the sound libraries it loads.
inline constexpr std::string_view kAudioLibraries[] = {
    "scaffle95-sdl-player", "libSDL2", "libasound", "libpulse", "libsndfile",
};

// The first of kAudioLibraries mapped into this process; empty when none is.
inline std::string MappedAudioLibrary() {
    for (const std::string_view part : kAudioLibraries) {
        if (std::string file = MappedFile(part); !file.empty())
            return file;
    }
    return "";
}
