#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "phrases/random_source.h"
#include "phrases/records.h"

namespace phrase_fixture {

// A fresh directory under the system's temporary folder, removed with everything in it.
class TempDir {
  public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "scaffle-phrases-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("could not make a temporary directory");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    // The names in the directory, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::string path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
}

inline std::string ReadBytes(const std::string& path) {
    std::string bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, got);
        std::fclose(file);
    }
    return bytes;
}

inline std::string CategoryBytes(const std::vector<CategoryRecord>& records) {
    std::string bytes;
    for (const CategoryRecord& record : records)
        bytes += record.Serialize();
    return bytes;
}

inline std::string PhraseBytes(const std::vector<std::string>& phrases) {
    std::string bytes;
    for (const std::string& phrase : phrases)
        bytes += PhraseRecord{phrase}.Serialize();
    return bytes;
}

// Hands out the scripted values of r in order. Drawing more than scripted fails the test and
// throws, so a pick that draws too often stops at once.
class ScriptedRandom : public RandomSource {
  public:
    explicit ScriptedRandom(std::vector<float> values = {}) : values_(std::move(values)) {}

    void Add(std::vector<float> more) { values_.insert(values_.end(), more.begin(), more.end()); }
    std::size_t Drawn() const { return next_; }

    void SeedFromClock() override {}
    float NextSingle() override {
        if (next_ == values_.size()) {
            ADD_FAILURE() << "drawn more often than the " << values_.size() << " scripted values";
            throw std::logic_error("random source drawn more often than scripted");
        }
        return values_[next_++];
    }

  private:
    std::vector<float> values_;
    std::size_t next_ = 0;
};

}  // namespace phrase_fixture
