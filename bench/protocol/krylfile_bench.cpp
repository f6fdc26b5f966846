// Loading and writing a protocol file of 100,000 lines.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include "krylformat.h"
#include "krylmanager.h"
#include "memorypeak.h"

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

// The shipped default protocols repeated, each copy under its own name, to about `bytes`.
QByteArray shippedCopies(qint64 bytes) {
    QFile shipped(QStringLiteral(KRYL_SHIPPED_DIR "/default.kryl"));
    shipped.open(QIODevice::ReadOnly);
    const QByteArray text = shipped.readAll();
    const int first = text.indexOf("\t<protocol>");
    const QByteArray sections = text.mid(first, text.indexOf("</voltageprotocols>") - first);
    QByteArray out = "<?kryl version=\"1.1\" encoding=\"UTF-8\"?>\n<voltageprotocols>\n";
    out.reserve(static_cast<int>(bytes) + sections.size() * 2);
    for (int copy = 0; out.size() + sections.size() + 64 < bytes; ++copy) {
        QByteArray named = sections;
        named.replace("\n\t\t</name>", " " + QByteArray::number(copy) + "\n\t\t</name>");
        out += named;
    }
    return out + "</voltageprotocols>\n<currentprotocols>\n</currentprotocols>\n";
}

// Reads every protocol of the voltage list as a list does: name, then each key and section
// of its body, values read where a key holds one.
int readEveryProtocol(KrylManager& m) {
    const QString list = QStringLiteral("voltageprotocols");
    const QString protocol = QStringLiteral("protocol");
    KrylStatus_t status = KrylOk;
    int protocols = 0;
    m.reset();
    m.getNext(list, 0, QString(), status);
    while (m.getNext(protocol, 1, list, status)) {
        QString key;
        while (m.getNextAny(key, 2, protocol, status)) {
            KrylStatus_t valueStatus = KrylOk;
            m.getString(key, 2, valueStatus);
        }
        ++protocols;
    }
    return protocols;
}

// Loading and reading a list file of the given size in MiB: throughput and peak memory over
// the file's size (goals: 5 MB/s or more, 10 times the file or less).
void BM_ReadShippedCopies(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.filePath("last.kryl");
    qint64 size = 0;
    {
        const QByteArray bytes = shippedCopies(state.range(0) * 1024 * 1024);
        size = bytes.size();
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
    }
    double peak = 0;
    for (auto _ : state) {
        MemoryPeak memory;
        KrylManager m(file, QIODevice::ReadWrite);
        benchmark::DoNotOptimize(readEveryProtocol(m));
        peak = std::max(peak, static_cast<double>(memory.growth()));
        if (m.getLoadStatus() != KrylOk) {
            state.SkipWithError("the file was refused");
        }
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["peak_per_file"] = peak / static_cast<double>(size);
}
BENCHMARK(BM_ReadShippedCopies)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond);

// A file over the limit is refused before it is read: the time does not grow with its size.
void BM_RefuseHugeFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.filePath("huge.kryl");
    {
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.resize(kryl::maxFileBytes * state.range(0) + 1);
    }
    for (auto _ : state) {
        KrylManager m(file, QIODevice::ReadWrite);
        if (m.getLoadFault() != KrylLoadTooLarge) {
            state.SkipWithError("not refused");
        }
    }
}
BENCHMARK(BM_RefuseHugeFile)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
