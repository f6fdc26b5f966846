// Recording throughput: blocks of 4096 samples through the ABF writer against the same bytes
// written with plain QFile calls, both into the same folder. abf_write and raw_write start and
// end their files outside the timing, every 64 MiB; abf_vs_raw times both up to the data being
// on the disk, alternated in one run.
#include "abf.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <memory>
#include <vector>

namespace {

// Samples handed to each single write call.
constexpr int BlockSamples = 4096;
// Two bytes per int16_t sample, so 4096 samples make 8192 bytes per block.
constexpr qint64 BlockBytes = BlockSamples * 2;
// 64 MiB is exactly 8192 blocks of 8192 bytes, so the modulo checks below reach zero exactly at
// each file boundary.
constexpr qint64 FileBytes = qint64(64) << 20;
constexpr qint64 HeaderBytes = 8 * 512;  // blocks 0 to 7 of a file of four channels

// A single temporary folder shared by every benchmark in the process, created on first use, so all
// files land on the same disk.
QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

AbfSetup benchSetup() {
    AbfSetup s;
    s.samplingIntervalUs = 0.3125f;
    // Two current and two voltage channels, the four channels the header room below is sized for.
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
        // Products above 32767 wrap in the int16_t conversion (i = 1000 gives 37000, stored as
        // -28536), so the block holds varied values.
        block[std::size_t(i)] = int16_t(i * 37);
    }
    return block;
}

void abf_write(benchmark::State& state) {
    const QString name = folder().filePath(QStringLiteral("bench.abf"));
    const std::vector<int16_t> block = samples();
    auto file = std::make_unique<ABF>();
    // Replaces the writer with a fresh one that opens the file truncated and writes its sections;
    // either failure is reported through SkipWithError.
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
        // After every 8192nd block the file is closed, deleted and started again with timing
        // paused, so only steady writing is measured.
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
    // Only bytes actually written count toward the reported throughput.
    state.SetBytesProcessed(written);
}
// Wall-clock time, so time spent waiting on the disk is counted, not just CPU time.
BENCHMARK(abf_write)->UseRealTime();

void raw_write(benchmark::State& state) {
    const QString name = folder().filePath(QStringLiteral("bench.raw"));
    const std::vector<int16_t> block = samples();
    // Zeroed header room written first, so raw data starts at the same offset as the writer's
    // data.
    const QByteArray header(HeaderBytes, '\0');
    QFile file(name);
    const auto startFile = [&] {
        // The same QFile object is closed and reopened at each file boundary.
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

// 64 MiB through the writer, ending with a refresh (headers and data synchronised), as a
// recording's run ends.
double abfFileNs(const QString& name, const std::vector<int16_t>& block) {
    // The timer starts before the file is opened, so creating the file and writing its sections
    // are part of the measured time.
    QElapsedTimer t;
    t.start();
    ABF file;
    if (file.Open(name, QIODevice::WriteOnly | QIODevice::Truncate) != ABF::Done
        || file.initSections(benchSetup()) != ABF::Done) {
        // A zero time signals failure, which abf_vs_raw turns into a skipped run.
        return 0.0;
    }
    for (qint64 written = 0; written < FileBytes; written += BlockBytes) {
        if (file.WriteRawData(block.data(), 2, BlockSamples) != ABF::Done) {
            return 0.0;
        }
    }
    if (file.refreshHeaders() != ABF::Done) {
        return 0.0;
    }
    // The time is read before finalize, so closing the file is not measured.
    const double ns = double(t.nsecsElapsed());
    file.finalize(1);
    return ns;
}

// The same bytes and header room with unbuffered writes of the same blocks, then fsync.
double rawFileNs(const QString& name, const std::vector<int16_t>& block) {
    QElapsedTimer t;
    // Opened unbuffered, so each block goes straight to the operating system rather than through
    // QFile's buffer.
    t.start();
    QFile file(name);
    const QByteArray header(HeaderBytes, '\0');
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)
        || file.write(header) != HeaderBytes) {
        return 0.0;
    }
    for (qint64 written = 0; written < FileBytes; written += BlockBytes) {
        if (file.write(reinterpret_cast<const char*>(block.data()), BlockBytes) != BlockBytes) {
            return 0.0;
        }
    }
    ::fsync(file.handle());
    // The measured time includes the fsync, matching the refreshed headers and data on the
    // writer's side.
    return double(t.nsecsElapsed());
}

void abf_vs_raw(benchmark::State& state) {
    const QString abfName = folder().filePath(QStringLiteral("vs.abf"));
    const QString rawName = folder().filePath(QStringLiteral("vs.raw"));
    const std::vector<int16_t> block = samples();
    double abfNs = 0.0;
    double rawNs = 0.0;
    for (auto _ : state) {
        for (int round = 0; round < 8; ++round) {
            // Each goes first in every other round, so neither gains from the other's leftovers.
            const double a = round % 2 == 0 ? abfFileNs(abfName, block) : 0.0;
            const double r = rawFileNs(rawName, block);
            const double b = round % 2 == 1 ? abfFileNs(abfName, block) : 0.0;
            if (a + b == 0.0 || r == 0.0) {
                state.SkipWithError("write failed");
                return;
            }
            abfNs += a + b;
            rawNs += r;
            // Both files are deleted so every round starts from empty files.
            QFile::remove(abfName);
            QFile::remove(rawName);
        }
    }
    // Raw time divided by writer time: raw 2 s against writer 1 s gives 2.0, and values above 1
    // mean the writer was faster.
    state.counters["vs_raw"] = rawNs / abfNs;
    // Eight files of 64 MiB per iteration over total seconds: one iteration in 4 s of writer time
    // gives 512 / 4 = 128 MiB/s.
    state.counters["abf_MiBps"] = 8.0 * double(state.iterations()) * 64.0 / (abfNs * 1e-9);
    state.counters["raw_MiBps"] = 8.0 * double(state.iterations()) * 64.0 / (rawNs * 1e-9);
}
// One iteration of eight rounds writes 512 MiB through each path.
BENCHMARK(abf_vs_raw)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
