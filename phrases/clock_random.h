// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <random>

#include "phrases/random_source.h"

// The game's generator: a Mersenne twister seeded from the wall clock.
class ClockRandom : public RandomSource {
  public:
    void SeedFromClock() override;
    float NextSingle() override;

  private:
    std::mt19937 engine_;
};

// The top 24 bits of bits as a single in [0, 1): every value is exact, and the largest is
// 1 - 2^-24, so 1.0f is never returned.
float UnitSingle(std::uint32_t bits);
