// Loading and writing a protocol file of 100,000 lines.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "krylmanager.h"

namespace {

// Protocols of a name and ten values each (35 lines), until the file holds 100,000 lines.
QByteArray largeFile() {
    QByteArray text = "<?kryl version=\"1.1\" encoding=\"UTF-8\"?>\n<voltageprotocols>\n";
    int lines = 2;
    for (int p = 0; lines + 35 + 3 <= 100000; ++p) {
        text += "\t<protocol>\n\t\t<name>\n\t\t\tProtocol " + QByteArray::number(p) + "\n\t\t</name>\n";
        for (int v = 0; v < 10; ++v) {
            text += "\t\t<value" + QByteArray::number(v) + ">\n\t\t\t" + QByteArray::number(0.001 * p * v, 'g', 6)
                    + "\n\t\t</value" + QByteArray::number(v) + ">\n";
        }
        text += "\t</protocol>\n";
        lines += 35;
    }
    while (lines + 3 < 100000) {
        text += "\n";
        ++lines;
    }
    text += "</voltageprotocols>\n<currentprotocols>\n</currentprotocols>\n";
    return text;
}

struct Fixture {
    Fixture() : bytes(largeFile()), file(dir.filePath("large.kryl")) {
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
    }
    QTemporaryDir dir;
    QByteArray bytes;
    QString file;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_LoadLargeFile(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        KrylManager m(f.file, QIODevice::ReadOnly);
        benchmark::DoNotOptimize(m.fileExists());
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}
BENCHMARK(BM_LoadLargeFile)->Unit(benchmark::kMillisecond);

void BM_WriteLargeFile(benchmark::State& state) {
    Fixture& f = fixture();
    KrylManager m(f.file, QIODevice::ReadWrite);
    for (auto _ : state) {
        if (!m.writeToFile()) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}
BENCHMARK(BM_WriteLargeFile)->Unit(benchmark::kMillisecond);

void BM_ListProtocolsOfLargeFile(benchmark::State& state) {
    KrylManager m(fixture().file, QIODevice::ReadOnly);
    for (auto _ : state) {
        benchmark::DoNotOptimize(m.getProtocolsList("voltageprotocols"));
    }
}
BENCHMARK(BM_ListProtocolsOfLargeFile)->Unit(benchmark::kMillisecond);

} // namespace
