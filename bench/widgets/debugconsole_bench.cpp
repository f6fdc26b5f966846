// The hidden debug console receives every log line: it must keep up with a chatty log
// (goal: at least 5,000 lines per second).
#include <QApplication>
#include <benchmark/benchmark.h>

#include "debugconsole.h"

static void BM_HiddenConsoleAddLine(benchmark::State& state) {
    DebugConsole console;
    const QString line = "Debug:    protocol 12 item 3 repetition 1 sweep 4: 4096 samples decoded\n";
    for (int i = 0; i < 100; ++i) {
        console.addLine(line); // fill past the kept length first
    }
    for (auto _ : state) {
        console.addLine(line);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HiddenConsoleAddLine);

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
