// The recorder's conversion and writes against a plain write of the same bytes: 64 MiB of
// 16-bit samples each, both ending with the data on the disk, alternated eight times.
//   recording_bench [--benchmark_...]   (files go to a temporary folder; TMPDIR chooses it)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include "abfdatawriterconsumer.h"
#include "recordsettings.h"

namespace {

constexpr qint64 FileBytes = qint64(64) << 20;
constexpr int ChunkValues = 4096; // one producer block: 2048 frames of 2 channels

// The recorder's run steps, driven on this thread without a producer.
class BenchRecorder : public AbfDataWriterConsumer {
public:
    BenchRecorder() : AbfDataWriterConsumer(nullptr, 1, 1) {}
    void record(const QVector<double>& chunk, qint64 chunks) {
        runStartsFile = true;
        fileEpisodic = false;
        fileSettings.samplingRate = 100000.0;
        fileSettings.currentRange = {-200.0, 200.0, 0.1, 1, "A"};
        fileSettings.voltageRange = {-500.0, 500.0, 0.1, 4, "V"};
        if (!openFile()) {
            return;
        }
        decisions.fileOpened();
        startConsuming();
        const WalkPosition at;
        for (qint64 i = 0; i < chunks; ++i) {
            consumeChunk(chunk, at);
        }
        endConsuming(); // the protocol's end: headers refreshed and everything on the disk
    }
    void close() { manageConsumptionEnd(); }
};

QVector<double> benchChunk() {
    QVector<double> chunk(ChunkValues);
    for (int i = 0; i < ChunkValues; ++i) {
        chunk[i] = ((i * 7919) % 4001 - 2000) * (i % 2 ? 0.1 : 0.25); // voltage, then current
    }
    return chunk;
}

double rawWrite(const QString& path, const std::vector<int16_t>& block, qint64 blocks) {
    QElapsedTimer t;
    t.start();
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return 0.0;
    }
    const qint64 bytes = qint64(block.size()) * 2;
    for (qint64 i = 0; i < blocks; ++i) {
        if (f.write(reinterpret_cast<const char*>(block.data()), bytes) != bytes) {
            return 0.0;
        }
    }
    ::fsync(f.handle());
    f.close();
    return double(t.nsecsElapsed());
}

void BM_RecorderVsRawWrite(benchmark::State& state) {
    QTemporaryDir dir;
    const RecordingSettings settings{dir.path(), QStringLiteral("bench"), false, recordsettings::AbfFormat};
    const QVector<double> chunk = benchChunk();
    std::vector<int16_t> block(ChunkValues);
    const RecordedChannels layout(1, 1, 200.0, 500.0);
    framesToCodes(chunk.constData(), ChunkValues / 2, layout, block.data());
    const qint64 chunks = FileBytes / (ChunkValues * 2);

    double recorderNs = 0.0;
    double rawNs = 0.0;
    for (auto _ : state) {
        for (int round = 0; round < 8; ++round) {
            // Each goes first in every other round, so neither gains from the other's leftovers.
            const auto recordOnce = [&] {
                BenchRecorder recorder;
                recorder.setSettingsSource([&] { return settings; });
                QElapsedTimer t;
                t.start();
                recorder.record(chunk, chunks);
                recorderNs += double(t.nsecsElapsed());
                recorder.close();
            };
            const auto rawOnce = [&] { rawNs += rawWrite(dir.filePath(QStringLiteral("raw.bin")), block, chunks); };
            if (round % 2 == 0) {
                recordOnce();
                rawOnce();
            } else {
                rawOnce();
                recordOnce();
            }
            for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
                QFile::remove(dir.filePath(name));
            }
        }
    }
    state.counters["vs_raw"] = rawNs / recorderNs;
    state.counters["recorder_MiBps"] = 8.0 * double(state.iterations()) * 64.0 / (recorderNs * 1e-9);
    state.counters["raw_MiBps"] = 8.0 * double(state.iterations()) * 64.0 / (rawNs * 1e-9);
}
BENCHMARK(BM_RecorderVsRawWrite)->Iterations(1)->Unit(benchmark::kMillisecond);

// Conversion alone: producer frames of 2 channels to file codes, one block at a time.
void BM_FramesToCodes(benchmark::State& state) {
    const QVector<double> chunk = benchChunk();
    std::vector<int16_t> block(ChunkValues);
    const RecordedChannels layout(1, 1, 200.0, 500.0);
    for (auto _ : state) {
        framesToCodes(chunk.constData(), ChunkValues / 2, layout, block.data());
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * ChunkValues);
}
BENCHMARK(BM_FramesToCodes);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
