// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

// The length and seed of a monkey run: SCAFFLE_MONKEY_ACTIONS and SCAFFLE_MONKEY_SEED when set
// (scripts/monkey sets them), else the short count of the ordinary suite and a fresh seed.
// The seed is printed first, so any run, passed or failed, can be repeated exactly.
struct MonkeyRun {
    std::uint64_t actions;
    std::uint64_t seed;

    // which is the monkey's name for scripts/monkey: "core" or "window".
    static MonkeyRun FromEnvironment(const char* which, std::uint64_t shortCount) {
        MonkeyRun run{shortCount, 0};
        if (const char* actions = std::getenv("SCAFFLE_MONKEY_ACTIONS"); actions && *actions)
            run.actions = std::strtoull(actions, nullptr, 10);
        if (const char* seed = std::getenv("SCAFFLE_MONKEY_SEED"); seed && *seed)
            run.seed = std::strtoull(seed, nullptr, 10);
        else
            run.seed =
                (static_cast<std::uint64_t>(std::random_device{}()) << 32) | std::random_device{}();
        std::printf("%s monkey: %llu steps, seed %llu (repeat with: scripts/monkey %llu %llu %s)\n",
                    which, static_cast<unsigned long long>(run.actions),
                    static_cast<unsigned long long>(run.seed),
                    static_cast<unsigned long long>(run.actions),
                    static_cast<unsigned long long>(run.seed), which);
        std::fflush(stdout);
        return run;
    }

    std::string Describe() const {
        return "seed " + std::to_string(seed) + " (" + std::to_string(actions) + " actions)";
    }
};
