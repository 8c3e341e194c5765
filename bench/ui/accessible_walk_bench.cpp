// SPDX-License-Identifier: MIT
// A screen reader's walk through a container's children: childCount, then child(i) for each
// i. The child list is built once per change of the children, so the walk grows linearly
// with their number (the reported complexity is O(N)).
#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "bench/ui/offscreen_benchmarks.h"
#include "ui/accessibility.h"

namespace {

void BM_WalkAContainersChildren(benchmark::State& state) {
    InstallAccessibleInterfaces();
    QWidget container;
    for (int i = 0; i < state.range(0); ++i)
        new QLabel(QStringLiteral("label %1").arg(i), &container);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&container);
    for (auto _ : state) {
        const int count = iface->childCount();
        for (int i = 0; i < count; ++i)
            benchmark::DoNotOptimize(iface->child(i));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WalkAContainersChildren)->RangeMultiplier(4)->Range(16, 4096)->Complexity();

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksOffscreen(argc, argv);
}
