// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "bench/ui/bench_window.h"
#include "bench/ui/offscreen_benchmarks.h"

namespace {

// The timed part of one guess, kept out of line so that a profile can count it by name:
//   valgrind --tool=callgrind --toggle-collect='*ClickAndRepaint*' build/bench/ui/guess_bench
// gives the instructions of one guess as the inclusive cost of ClickAndRepaint / its calls.
[[gnu::noinline]] void ClickAndRepaint(QLabel* letter) {
    QTest::mouseClick(letter, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// One whole guess as a player makes it: the click on a letter label, the flow, the drawing
// on the board and the repaint of the window. Misses (R to Z) and hits (A to I) alternate;
// after nine of each a new game, untimed, starts the round again, so the game is never over
// and the phrase never solved.
void BM_OneGuessMissAndHitAlternating(benchmark::State& state) {
    BenchWindow bench({"ABCDEFGH IJKLMNOPQ"});
    Main& window = bench.Window();
    if (!bench.Start()) {
        state.SkipWithError("start-up failed");
        return;
    }
    window.SetSoundsOn(false);
    QCoreApplication::processEvents();

    QLabel* letters[26];
    for (int i = 0; i < 26; ++i)
        letters[i] = window.findChild<QLabel*>(QStringLiteral("lblLetter%1").arg(i));

    int guess = 0;
    for (auto _ : state) {
        const int pair = guess / 2;
        const int index = guess % 2 == 0 ? 'R' - 'A' + pair : pair;
        ClickAndRepaint(letters[index]);
        if (++guess == 18) {
            state.PauseTiming();
            window.TheGame().NewGame();
            QCoreApplication::processEvents();
            guess = 0;
            state.ResumeTiming();
        }
    }
    if (window.TheGame().Facts().outcome == PuzzleOutcome::GameOver ||
        window.TheGame().Facts().correctCount != 0)
        state.SkipWithError("the round left the game over or the phrase solved");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OneGuessMissAndHitAlternating)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksOffscreen(argc, argv);
}
