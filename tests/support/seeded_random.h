// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <random>

#include "phrases/clock_random.h"
#include "phrases/random_source.h"

// The game's kind of generator from a fixed seed, so the picks repeat with the seed; the clock
// is never read.
class SeededRandom : public RandomSource {
  public:
    explicit SeededRandom(std::uint64_t seed) : engine_(static_cast<std::uint32_t>(seed)) {}
    void SeedFromClock() override {}
    float NextSingle() override { return UnitSingle(static_cast<std::uint32_t>(engine_())); }

  private:
    std::mt19937 engine_;
};
