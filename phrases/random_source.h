// SPDX-License-Identifier: MIT
#pragma once

// The uniform generator that the picker draws from. Injected, so tests can script the values.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // Called once at start-up.
    virtual void SeedFromClock() = 0;
    // The next value, uniformly distributed in [0, 1).
    virtual float NextSingle() = 0;
};
