// SPDX-License-Identifier: MIT
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// Text for an XML element: a temporary folder's name may hold any character.
inline std::string XmlText(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else
            escaped += c;
    }
    return escaped;
}

// A fontconfig set-up that sees the font files of the named Debian packages and nothing else,
// so that a render shows the faces a player's machine with just those packages shows, not
// whatever the build machine has. It keeps the system's rules (aliases, preferences) but none
// of a user's own, and a cache of its own.
// Writes DIR/fonts.conf, DIR/fonts/ (links to the packages' files), DIR/conf.d/ and
// DIR/cache/, and returns the path of fonts.conf, for FONTCONFIG_FILE. Throws
// std::runtime_error naming a package that is not installed or holds no font.
inline std::string PackagedFontsConfig(const std::string& dir,
                                       const std::vector<std::string>& packages) {
    namespace fs = std::filesystem;
    const fs::path root(dir);
    fs::create_directories(root / "fonts");
    fs::create_directories(root / "conf.d");
    fs::create_directories(root / "cache");
    for (const std::string& package : packages) {
        const std::string command = "dpkg-query -L '" + package + "' 2>/dev/null";
        FILE* list = ::popen(command.c_str(), "r");
        if (list == nullptr)
            throw std::runtime_error("cannot run dpkg-query to list " + package);
        std::string files;
        char buffer[4096];
        while (const size_t got = std::fread(buffer, 1, sizeof buffer, list))
            files.append(buffer, got);
        const int status = ::pclose(list);
        int fonts = 0;
        std::istringstream lines(files);
        for (std::string line; std::getline(lines, line);) {
            const fs::path file(line);
            const std::string extension = file.extension().string();
            if (extension != ".ttf" && extension != ".otf" && extension != ".pfb")
                continue;
            if (!fs::is_regular_file(file))
                continue;
            fs::create_symlink(file, root / "fonts" / file.filename());
            ++fonts;
        }
        if (status != 0 || fonts == 0) {
            throw std::runtime_error("the font package " + package +
                                     " is not installed or holds no font: run scripts/deps");
        }
    }
    // The system's rules, but not the ones that read a user's own set-up or local additions.
    const fs::path system_rules("/etc/fonts/conf.d");
    if (fs::is_directory(system_rules)) {
        for (const auto& rule : fs::directory_iterator(system_rules)) {
            const std::string name = rule.path().filename().string();
            if (name.find("-user") != std::string::npos || name.find("-local") != std::string::npos)
                continue;
            fs::create_symlink(fs::canonical(rule.path()), root / "conf.d" / name);
        }
    }
    const fs::path config = root / "fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n"
                             "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                             "<fontconfig>\n"
                             "  <dir>"
                          << XmlText((root / "fonts").string())
                          << "</dir>\n"
                             "  <cachedir>"
                          << XmlText((root / "cache").string())
                          << "</cachedir>\n"
                             "  <include ignore_missing=\"yes\">"
                          << XmlText((root / "conf.d").string())
                          << "</include>\n"
                             "</fontconfig>\n";
    return config.string();
}

// The packages of a list written as words ("fonts-dejavu-core fonts-liberation2").
inline std::vector<std::string> PackageWords(const std::string& words) {
    std::vector<std::string> packages;
    std::istringstream in(words);
    for (std::string word; in >> word;)
        packages.push_back(word);
    return packages;
}
