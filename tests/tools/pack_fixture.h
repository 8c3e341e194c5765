#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "phrases/records.h"

// A fresh directory for one test, removed with everything in it afterwards.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "scaffle-pack-XXXXXX");
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary directory");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every file under dir with its bytes, by path relative to dir.
inline std::map<std::string, std::string> Snapshot(const std::string& dir) {
    std::map<std::string, std::string> files;
    if (!std::filesystem::exists(dir))
        return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) {
            files[std::filesystem::relative(entry.path(), dir).string()] =
                ReadFile(entry.path().string());
        }
    }
    return files;
}

// Text sources: file name relative to the source directory -> contents.
using SourceFiles = std::map<std::string, std::string>;

inline void WriteSources(const std::string& dir, const SourceFiles& files) {
    for (const auto& [name, contents] : files)
        WriteFile(dir + "/" + name, contents);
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

// The stored bytes of a category file or a phrase file, written directly.
inline std::string CategoryFileBytes(const std::vector<CategoryRecord>& records) {
    std::string bytes;
    for (const auto& record : records)
        bytes += record.Serialize();
    return bytes;
}

inline std::string PhraseFileBytes(const std::vector<std::string>& phrases) {
    std::string bytes;
    for (const auto& phrase : phrases)
        bytes += PhraseRecord{phrase}.Serialize();
    return bytes;
}
