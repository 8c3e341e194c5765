// SPDX-License-Identifier: MIT
#include "tools/scaffle_pack/pack_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "phrases/text_encoding.h"

namespace fs = std::filesystem;

std::string TidyDirectory(std::string directory) {
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    return directory;
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::string& problem) {
    std::error_code error;
    const auto status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) {
        problem = "there is no such file";
        return std::nullopt;
    }
    if (status.type() == fs::file_type::directory) {
        problem = "it is a folder, not a file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = std::string("it cannot be read: ") + std::strerror(errno);
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        problem = "it cannot be read to its end";
        return std::nullopt;
    }
    return bytes;
}

std::string Quoted(std::string_view cp1252) {
    std::string quoted = "\"";
    quoted += Cp1252ToUtf8(cp1252);
    quoted += '"';
    return quoted;
}
