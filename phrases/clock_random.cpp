// SPDX-License-Identifier: MIT
#include "phrases/clock_random.h"

#include <chrono>

void ClockRandom::SeedFromClock() {
    const auto now =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // Both halves go in because seed_seq keeps 32 bits per element.
    std::seed_seq seed{static_cast<std::uint32_t>(now), static_cast<std::uint32_t>(now >> 32)};
    engine_.seed(seed);
}

float ClockRandom::NextSingle() {
    return UnitSingle(static_cast<std::uint32_t>(engine_()));
}

float UnitSingle(std::uint32_t bits) {
    // A float holds 24 bits exactly; 0x80000000 shifts to 8388608 and gives 0.5.
    return static_cast<float>(bits >> 8) * 0x1p-24f;
}
