// Recording throughput: blocks of 4096 samples through the ABF writer against the same bytes
// written with plain QFile calls, both into the same folder. Files are started and ended
// outside the timing, every 64 MiB.
#include "abf.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int BlockSamples = 4096;
constexpr qint64 BlockBytes = BlockSamples * 2;
constexpr qint64 FileBytes = qint64(64) << 20;
constexpr qint64 HeaderBytes = 8 * 512;  // blocks 0 to 7 of a file of four channels

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

AbfSetup benchSetup() {
    AbfSetup s;
    s.samplingIntervalUs = 0.3125f;
    s.currentChannels = 2;
    s.voltageChannels = 2;
    s.currentRange.max = 200.0;
    s.currentRange.prefix = 1;
    s.currentRange.unit = "A";
    s.voltageRange.max = 500.0;
    s.voltageRange.prefix = 4;
    s.voltageRange.unit = "V";
    return s;
}

std::vector<int16_t> samples() {
    std::vector<int16_t> block(BlockSamples);
    for (int i = 0; i < BlockSamples; ++i) {
        block[std::size_t(i)] = int16_t(i * 37);
    }
    return block;
}

void abf_write(benchmark::State& state) {
    const QString name = folder().filePath(QStringLiteral("bench.abf"));
    const std::vector<int16_t> block = samples();
    auto file = std::make_unique<ABF>();
    const auto startFile = [&] {
        file = std::make_unique<ABF>();
        if (file->Open(name, QIODevice::WriteOnly | QIODevice::Truncate) != ABF::Done
            || file->initSections(benchSetup()) != ABF::Done) {
            state.SkipWithError("cannot create the file");
        }
    };
    startFile();
    qint64 written = 0;
    for (auto _ : state) {
        if (file->WriteRawData(block.data(), 2, BlockSamples) != ABF::Done) {
            state.SkipWithError("write failed");
            break;
        }
        written += BlockBytes;
        if (written % FileBytes == 0) {
            state.PauseTiming();
            file->finalize(1);
            QFile::remove(name);
            startFile();
            state.ResumeTiming();
        }
    }
    file->finalize(1);
    QFile::remove(name);
    state.SetBytesProcessed(written);
}
BENCHMARK(abf_write)->UseRealTime();

void raw_write(benchmark::State& state) {
    const QString name = folder().filePath(QStringLiteral("bench.raw"));
    const std::vector<int16_t> block = samples();
    const QByteArray header(HeaderBytes, '\0');
    QFile file(name);
    const auto startFile = [&] {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(header) != HeaderBytes) {
            state.SkipWithError("cannot create the file");
        }
    };
    startFile();
    qint64 written = 0;
    for (auto _ : state) {
        if (file.write(reinterpret_cast<const char*>(block.data()), BlockBytes) != BlockBytes) {
            state.SkipWithError("write failed");
            break;
        }
        written += BlockBytes;
        if (written % FileBytes == 0) {
            state.PauseTiming();
            file.close();
            QFile::remove(name);
            startFile();
            state.ResumeTiming();
        }
    }
    file.close();
    QFile::remove(name);
    state.SetBytesProcessed(written);
}
BENCHMARK(raw_write)->UseRealTime();

} // namespace
