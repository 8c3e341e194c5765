// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "phrases/random_source.h"
#include "tests/support/temp_dir.h"

// A temporary program directory with a small data set, removed at the end of the test.
class ProgramDir {
  public:
    const std::string& Path() const { return dir_.Path(); }

    // One category "Person" with its phrase file holding the given phrases.
    void WriteOneCategory(const std::vector<std::string>& phrases, const std::string& setting);

    std::string ReadFile(const std::string& fileName) const;
    void RemoveFile(const std::string& fileName) const;

  private:
    TempDir dir_;
};

// Always draws 0: the first record of every file.
class FirstRecordRandom : public RandomSource {
  public:
    void SeedFromClock() override {}
    float NextSingle() override { return 0.0f; }
};
