// Opening a long labbook: the dock built, shown and its log laid out. Goal: at least
// 40,000 lines per second, so a day's 20,000 lines are up within half a second.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include "labbook.h"
#include "labbookfiles.h"

namespace {

void BM_OpenLabbook(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    QTemporaryDir home;
    const QByteArray previousHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    QDir().mkpath(LabbookFiles::folder());
    {
        QFile file(LabbookFiles::folder() + "labbook_2021_03_05.txt");
        file.open(QIODevice::WriteOnly);
        for (int i = 0; i < lines; ++i) {
            file.write(QString("%1:%2:%3 Recording /home/ana/Morvane/Recordings/cell_2021_03_05_%4.abf\n")
                           .arg(i / 3600 % 24, 2, 10, QChar('0'))
                           .arg(i / 60 % 60, 2, 10, QChar('0'))
                           .arg(i % 60, 2, 10, QChar('0'))
                           .arg(i, 5, 10, QChar('0'))
                           .toUtf8());
        }
    }
    for (auto _ : state) {
        Labbook labbook;
        labbook.resize(300, 800);
        labbook.show();
        QTextEdit* log = labbook.findChild<QTextEdit*>();
        benchmark::DoNotOptimize(log->document()->documentLayout()->documentSize());
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * lines);
    qputenv("HOME", previousHome);
}
BENCHMARK(BM_OpenLabbook)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
