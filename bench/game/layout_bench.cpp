// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <string>

#include "game/phrase_board.h"

namespace {

// A surface that draws nothing and measures every character as 100 twips.
class NullSurface : public BoardSurface {
  public:
    void Clear() override {}
    void SetForeColour(PaletteColour) override {}
    float CurrentX() const override { return x_; }
    float CurrentY() const override { return y_; }
    void SetCurrentX(float x) override { x_ = x; }
    void SetCurrentY(float y) override { y_ = y; }
    void Print(std::string_view text) override { x_ += TextWidth(text); }
    void PrintLine(std::string_view) override {
        x_ = 0;
        y_ += 360;
    }
    float TextWidth(std::string_view text) const override {
        return 100.0f * static_cast<float>(text.size());
    }
    void Line(float, float, float, float) override {}
    void Circle(float, float, float) override {}
    void PaintGallows(float, float) override {}

  private:
    float x_ = 0;
    float y_ = 0;
};

// 100 characters: words of several lengths, an apostrophe, digits and a double space.
const std::string kPhrase =
    "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG'S 12 KENNELS  AND RUNS ALL THE WAY HOME TO BED "
    "AT NIGHTS";

void LayOutRepeatedly(benchmark::State& state, const std::string& phrase) {
    NullSurface surface;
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
