// Opening a labbook, as every connection does: the dock built, shown and its log laid out.
// BM_OpenLabbook: a day's 20,000 lines; goal at least 40,000 lines per second, so they are up
// within half a second.
// BM_OpenHugeLabbook: a 100 MB labbook against an empty one (Arg 0); goal: at most 1 s more per
// opening, and a memory peak at most twice that of opening a labbook holding only what the dock
// shows of the huge one (counter peak_vs_shown <= 2).
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include "labbook.h"
#include "labbookfiles.h"
#include "memorypeak.h"

namespace {

// HOME set to a fresh folder with a labbooks folder for as long as it lives.
class LabbookHome {
public:
    LabbookHome() : previous(qgetenv("HOME")) {
        qputenv("HOME", home.path().toLocal8Bit());
        QDir().mkpath(LabbookFiles::folder());
    }
    ~LabbookHome() { qputenv("HOME", previous); }
    QString file() const { return LabbookFiles::folder() + "labbook_2021_03_05.txt"; }

private:
    QTemporaryDir home;
    QByteArray previous;
};

QByteArray noteLine(int i) {
    return QString("%1:%2:%3 Recording /home/ana/Morvane/Recordings/cell_2021_03_05_%4.abf\n")
        .arg(i / 3600 % 24, 2, 10, QChar('0'))
        .arg(i / 60 % 60, 2, 10, QChar('0'))
        .arg(i % 60, 2, 10, QChar('0'))
        .arg(i, 5, 10, QChar('0'))
        .toUtf8();
}

// Writes whole lines until the file holds at least `bytes`; the count of lines.
int writeLabbook(const QString& name, qint64 bytes) {
    QFile file(name);
    file.open(QIODevice::WriteOnly);
    int lines = 0;
    for (qint64 written = 0; written < bytes; ++lines) {
        written += file.write(noteLine(lines));
    }
    return lines;
}

// One connection's labbook: built, shown, laid out and painted. The text of its log.
QString openLabbook() {
    Labbook labbook;
    labbook.resize(300, 800);
    labbook.show();
    QTextEdit* log = labbook.findChild<QTextEdit*>();
    benchmark::DoNotOptimize(log->document()->documentLayout()->documentSize());
    QApplication::processEvents();
    return log->toPlainText();
}

void BM_OpenLabbook(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    LabbookHome home;
    writeLabbook(home.file(), qint64(lines) * noteLine(0).size());
    for (auto _ : state) {
        openLabbook();
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_OpenLabbook)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_OpenHugeLabbook(benchmark::State& state) {
    const qint64 bytes = state.range(0) * 1000 * 1000;
    LabbookHome home;
    if (bytes > 0) {
        writeLabbook(home.file(), bytes);
    }
    QString shown;
    long long peak = 0;
    {
        MemoryPeak memory;
        shown = openLabbook();
        peak = memory.growth();
    }
    // The same lines as a labbook of their own, oldest first, as the file holds them.
    long long shownPeak = 0;
    {
        LabbookHome shownOnly;
        QStringList lines = shown.split('\n');
        lines.removeLast(); // the notice, or the empty rest after the last line feed
        QFile file(shownOnly.file());
        file.open(QIODevice::WriteOnly);
        for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
            file.write(it->toUtf8() + '\n');
        }
        file.close();
        MemoryPeak memory;
        openLabbook();
        shownPeak = memory.growth();
    }
    for (auto _ : state) {
        openLabbook();
    }
    state.counters["file_MB"] = double(bytes) / 1e6;
    state.counters["shown_lines"] = shown.count('\n');
    state.counters["shown_MB"] = double(shown.toUtf8().size()) / 1e6;
    state.counters["peak_MB"] = double(peak) / 1e6;
    state.counters["shown_peak_MB"] = double(shownPeak) / 1e6;
    state.counters["peak_vs_shown"] = shownPeak > 0 ? double(peak) / double(shownPeak) : 0.0;
}
BENCHMARK(BM_OpenHugeLabbook)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
