// The import dialog on a large protocol file: the time from choosing the file to the dialog
// shown with its rows, and the peak memory meanwhile. Goals for a 60 MiB file (near the
// 64 MiB a protocol file may hold): at least 5 MB/s, peak memory at most 10 times the file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

#include "importprotocoldialog.h"
#include "memorypeak.h"
#include "shippedcopies.h"

namespace {

// Copies of the shipped protocols until the file holds about `mebibytes`.
QByteArray fileOfSize(int mebibytes) {
    const QByteArray sample = copiesOfShippedProtocols(100);
    const qint64 perProtocol = sample.size() / 100;
    return copiesOfShippedProtocols(static_cast<int>(qint64(mebibytes) * 1024 * 1024 / perProtocol));
}

void BM_ImportDialogOpensFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.kryl"));
    const QByteArray bytes = fileOfSize(static_cast<int>(state.range(0)));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    // Once before measuring: the first dialog of a process also sets up fonts and styles.
    {
        ImportProtocolDialog warm({}, 0, nullptr);
        warm.show();
        QApplication::processEvents();
    }
    double peak = 0.0;
    double peakRss = 0.0;
    int rows = 0;
    for (auto _ : state) {
        MemoryPeak memory;
        auto dialog = std::make_unique<ImportProtocolDialog>(QStringList{QStringLiteral("Holding 0")}, 0, nullptr);
        dialog->takeFile(path);
        dialog->show();
        QApplication::processEvents();
        state.PauseTiming();
        peak = std::max(peak, static_cast<double>(memory.growth()));
        peakRss = std::max(peakRss, static_cast<double>(MemoryPeak::field("VmHWM:")));
        rows = dialog->getRows().size();
        dialog.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["file_MB"] = bytes.size() / 1e6;
    state.counters["protocols"] = rows;
    // The process's peak, and the growth over what it held before the dialog, over the file.
    state.counters["peak_RSS_MB"] = peakRss / 1e6;
    state.counters["peak_per_file"] = peak / bytes.size();
}
BENCHMARK(BM_ImportDialogOpensFile)->Arg(6)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
