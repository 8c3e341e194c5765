#pragma once

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "phrases/random_source.h"
#include "phrases/records.h"

// A temporary program directory with a small data set, removed at the end of the test.
class ProgramDir {
  public:
    ProgramDir();

    const std::string& Path() const { return path_; }

    void WriteCategories(const std::vector<CategoryRecord>& records);
    void WritePhrases(const std::string& fileName, const std::vector<std::string>& phrases);
    // One category "Person" with its phrase file holding the given phrases.
    void WriteOneCategory(const std::vector<std::string>& phrases, const std::string& setting);

    std::string ReadFile(const std::string& fileName) const;
    void RemoveFile(const std::string& fileName) const;

  private:
    void WriteFile(const std::string& fileName, const std::string& bytes) const;

    QTemporaryDir dir_;
    std::string path_;
};

// Always draws 0: the first record of every file.
class FirstRecordRandom : public RandomSource {
  public:
    void SeedFromClock() override {}
    float NextSingle() override { return 0.0f; }
};
