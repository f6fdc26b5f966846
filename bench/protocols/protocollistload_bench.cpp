// A protocol list built on a large "last" file: what Connect waits for. The file holds copies
// of the shipped default protocols; the figures are the load rate and the peak memory of the
// load over the file's size (goals: at least 5 MB/s, at most 10 times the file). The small files
// show the fixed part: the stop protocols' editors and the amplifier's settling wait.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

#include "commlib.h"
#include "memorypeak.h"
#include "programfiles.h"
#include "protocollists.h"
#include "protocolwidgets.h"
#include "shippedcopies.h"

namespace {

struct Home {
    Home() : saved(qgetenv("HOME")) {
        qputenv("HOME", dir.path().toUtf8());
        programfiles::installShippedFiles();
    }
    ~Home() { qputenv("HOME", saved); }
    QTemporaryDir dir;
    QByteArray saved;
};

void BM_LoadProtocolList(benchmark::State& state) {
    Home home;
    dvkCommLib::CommLib lib;
    if (lib.connect("Dravik Demo") != dvkCommLib::Success) {
        state.SkipWithError("demo device did not connect");
        return;
    }
    const QByteArray bytes = copiesOfShippedProtocols(static_cast<int>(state.range(0)));
    {
        QFile last(programfiles::path(programfiles::LastFile));
        last.open(QIODevice::WriteOnly);
        last.write(bytes);
    }
    // Once before measuring: the first list of a process also sets up fonts, styles and
    // pictures, which the program has done long before Connect.
    std::make_unique<VoltageProtocolList>(&lib, nullptr, nullptr).reset();
    double peak = 0.0;
    for (auto _ : state) {
        MemoryPeak memory;
        auto list = std::make_unique<VoltageProtocolList>(&lib, nullptr, nullptr);
        state.PauseTiming();
        peak = std::max(peak, static_cast<double>(memory.growth()));
        if (list->count() != state.range(0)) {
            state.SkipWithError("not every protocol was read");
        }
        list.reset();
        state.ResumeTiming();
    }
    (void)lib.disconnect(); // teardown: nothing left to check
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["file_MB"] = bytes.size() / 1e6;
    state.counters["peak_per_file"] = peak / bytes.size();
}
BENCHMARK(BM_LoadProtocolList)->Arg(200)->Arg(400)->Arg(4000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

// What one protocol of a list costs before its body is read: the protocol alone, its editor
// waits until it is needed. Time and memory per protocol.
void BM_BuildEmptyProtocol(benchmark::State& state) {
    dvkCommLib::CommLib lib;
    if (lib.connect("Dravik Demo") != dvkCommLib::Success) {
        state.SkipWithError("demo device did not connect");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    double peak = 0.0;
    for (auto _ : state) {
        MemoryPeak memory;
        std::vector<std::unique_ptr<ProtocolWidget>> protocols;
        for (int i = 0; i < count; ++i) {
            protocols.push_back(std::make_unique<EpisodicVoltageProtocolWidget>(&lib, QString::number(i), nullptr));
        }
        state.PauseTiming();
        peak = std::max(peak, static_cast<double>(memory.growth()));
        protocols.clear();
        state.ResumeTiming();
    }
    (void)lib.disconnect(); // teardown: nothing left to check
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["kB_per_protocol"] = peak / count / 1000.0;
}
BENCHMARK(BM_BuildEmptyProtocol)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
