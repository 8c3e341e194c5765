// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench/ui/offscreen_benchmarks.h"
#include "ui/art_resources.h"
#include "ui/board_canvas.h"

namespace {

// What every new puzzle does to the board on a screen of twice the pixels: clear it and paint
// the gallows picture, which has to be shown at that ratio.
void BM_NewPuzzleBoardAtRatioTwo(benchmark::State& state) {
    BoardCanvas board;
    board.SetGallowsPicture(GallowsPicture());
    if (board.devicePixelRatioF() != 2) {
        state.SkipWithError("the screen is not at ratio 2");
        return;
    }
    for (auto _ : state) {
        board.Clear();
        board.PaintGallows(4500, 1000);
        benchmark::DoNotOptimize(board.Drawing().constBits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NewPuzzleBoardAtRatioTwo)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    return RunBenchmarksOffscreen(argc, argv);
}
