// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <string>

#include "game/measuring_board.h"
#include "game/phrase_board.h"

namespace {

// 100 characters: words of several lengths, an apostrophe, digits and a double space.
const std::string kPhrase =
    "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG'S 12 KENNELS  AND RUNS ALL THE WAY HOME TO BED "
    "AT NIGHTS";

void LayOutRepeatedly(benchmark::State& state, const std::string& phrase) {
    // Every character measures 100 twips.
    MeasuringBoard surface(
        [](std::string_view text) { return 100.0f * static_cast<float>(text.size()); }, 360);
    PhraseCells cells;
    for (auto _ : state) {
        LayOutPhrase(surface, phrase, cells);
        benchmark::DoNotOptimize(cells.CellX.data());
    }
}

void BM_LayOutPhrase100(benchmark::State& state) {
    LayOutRepeatedly(state, kPhrase);
}
BENCHMARK(BM_LayOutPhrase100);

// A phrase with accented capitals, which the surface receives converted to UTF-8.
void BM_LayOutPhrase100Accented(benchmark::State& state) {
    std::string phrase = kPhrase;
    for (char& c : phrase) {
        if (c == 'E')
            c = '\xC9';
    }
    LayOutRepeatedly(state, phrase);
}
BENCHMARK(BM_LayOutPhrase100Accented);

}  // namespace

BENCHMARK_MAIN();
