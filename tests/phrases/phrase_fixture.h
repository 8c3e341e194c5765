// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

#include "phrases/random_source.h"

namespace phrase_fixture {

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
