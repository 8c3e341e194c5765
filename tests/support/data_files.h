// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "phrases/records.h"

// Failures throw std::runtime_error naming the path, so these serve in fixtures, in lambdas
// and in functions that return a value alike.

// Makes bytes the whole of the file at path, making the folders above it as needed.
inline void WriteBytes(const std::string& path, const std::string& bytes) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code error;
    if (!parent.empty())
        std::filesystem::create_directories(parent, error);
    if (error)
        throw std::runtime_error("cannot make the folders for " + path + ": " + error.message());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// The bytes of the file at path. Where there is no file to read (nothing there, or a folder)
// that is no bytes, so tests can say a file stayed absent; a file that is there but cannot be
// read throws.
// Up to count bytes from offset, for files too large to read whole.
inline std::string ReadBytesAt(const std::string& path, std::uintmax_t offset, std::size_t count) {
    std::ifstream in(path, std::ios::binary);
    if (!in || !in.seekg(static_cast<std::streamoff>(offset)))
        throw std::runtime_error("cannot open " + path);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

inline std::string ReadBytes(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return "";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    std::string bytes;
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (in.bad())
        throw std::runtime_error("cannot read " + path);
    return bytes;
}

// The stored bytes of a category file holding records, in order.
inline std::string CategoryFileBytes(const std::vector<CategoryRecord>& records) {
    std::string bytes;
    for (const CategoryRecord& record : records)
        bytes += record.Serialize();
    return bytes;
}

// The stored bytes of a phrase file holding phrases, in order.
inline std::string PhraseFileBytes(const std::vector<std::string>& phrases) {
    std::string bytes;
    for (const std::string& phrase : phrases)
        bytes += PhraseRecord{phrase}.Serialize();
    return bytes;
}
