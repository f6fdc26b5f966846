// A disk that fills up at the worst moments: before the first samples, so the file goes, and
// exactly where the table of sweeps would go, so the file is one gap-free trace. The box and
// the labbook say what is on the disk, which the file's bytes and both readers tell.
#include <gtest/gtest.h>

#include <QJsonArray>

#include "abfreaders.h"
#include "abftestsupport.h"
#include "recordertestsupport.h"
#include "tmpfsmount.h"

using abftest::FileBytes;
using namespace rectest;

namespace recorderfulldisk {

// Every sweep's frames, at 20 kHz: 1024 frames of two channels fill one 4 KiB page.
constexpr qint64 PageFrames = 1024;
constexpr double PageMs = 51.2;

class RecorderFullDisk : public RecorderFixture {
protected:
    void SetUp() override {
        RecorderFixture::SetUp();
        const QString mountPoint = dir.filePath(QStringLiteral("disk"));
        const QString why = disk.mount(mountPoint, "size=1m");
        if (!why.isEmpty()) {
            GTEST_SKIP() << why.toStdString();
        }
        folder = mountPoint + QStringLiteral("/rec");
        ASSERT_TRUE(QDir().mkpath(folder));
        notes = std::make_unique<QSignalSpy>(recorder.get(), &DataWriterConsumer::recordingNote);
    }
    QStringList noteTexts() const {
        QStringList texts;
        for (const QList<QVariant>& args : *notes) {
            texts << args.at(0).toString();
        }
        return texts;
    }
    // Records `protocol`, its sweeps (frames each) fed one after another, and waits for the box.
    void recordUntilTheBox(StartedTestProtocol protocol, const std::vector<qint64>& sweepFrames) {
        std::vector<ScriptMessage> s;
        qint64 first = 0;
        for (std::size_t sweep = 0; sweep < sweepFrames.size(); ++sweep) {
            s.push_back(header(1, 0, 0, uint16_t(sweep)));
            append(s, dataMessages(first, sweepFrames[sweep]));
            first += sweepFrames[sweep];
        }
        s.push_back(tail(1));
        ASSERT_NO_FATAL_FAILURE(record(1, std::move(protocol), s));
        ASSERT_TRUE(waitUntil([this] { return !warnings.empty(); })) << "no box";
        // The box comes once the file has ended: nothing more goes on the disk.
        recorder.reset();
    }
    QString stoppedBox(const QString& path, const QString& kept) const {
        return QStringLiteral("Recording stopped: %1 could not be written:\nNo space left on device.\n\n%2")
            .arg(QDir::toNativeSeparators(path), kept);
    }

    TmpfsMount disk;
    std::unique_ptr<QSignalSpy> notes;
};

// The first samples meet a full disk: the file, with no sample, is deleted, and the box and
// the labbook say that nothing is kept.
struct FirstWriteCase {
    const char* name;
    bool episodic;
};

class FirstWriteOnAFullDisk : public RecorderFullDisk, public ::testing::WithParamInterface<FirstWriteCase> {};

TEST_P(FirstWriteOnAFullDisk, BoxAndLabbookSayNothingIsKept) {
    const FirstWriteCase c = GetParam();
    // Room for the header's page only.
    ASSERT_NO_FATAL_FAILURE(disk.fill(4096));
    if (c.episodic) {
        ASSERT_NO_FATAL_FAILURE(recordUntilTheBox(
            StartedTestProtocol({step(1, 1, true, 2 * PageMs)}, 2, ProtocolTypeEpisodic, true), {2 * PageFrames, 2 * PageFrames}));
    } else {
        ASSERT_NO_FATAL_FAILURE(recordUntilTheBox(gapFree(true), {4 * PageFrames}));
    }
    const QString path = file(QStringLiteral("file_000"));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(files(), QStringList());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0],
              stoppedBox(path, QStringLiteral("No sample reached the file, so it was deleted: nothing of this "
                                              "recording is kept.")));
    EXPECT_EQ(noteTexts(), QStringList{QStringLiteral("file_000 deleted: no sample reached it (No space left on device)")});
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstWriteOnAFullDisk,
                         ::testing::Values(FirstWriteCase{"GapFree", false}, FirstWriteCase{"Episodic", true}),
                         [](const ::testing::TestParamInfo<FirstWriteCase>& info) { return info.param.name; });

// The disk is full right after whole sweeps: the next sweep gets no sample and the table of
// sweeps no room. The file is one gap-free trace of the whole sweeps, as the box and the
// labbook say, with where each sweep lies in it.
struct NoTableCase {
    const char* name;
    // Pages of each sweep the protocol has; the disk takes the first `fitting` sweeps.
    std::vector<int> sweepPages;
    int fitting;
};

class NoRoomForTheTableOfSweeps : public RecorderFullDisk, public ::testing::WithParamInterface<NoTableCase> {};

TEST_P(NoRoomForTheTableOfSweeps, BoxAndLabbookDescribeTheOneTrace) {
    const NoTableCase c = GetParam();
    std::vector<qint64> sweepFrames;
    qint64 room = 4096; // the header
    for (std::size_t s = 0; s < c.sweepPages.size(); ++s) {
        sweepFrames.push_back(c.sweepPages[s] * PageFrames);
        room += s < std::size_t(c.fitting) ? c.sweepPages[s] * 4096 : 0;
    }
    ASSERT_NO_FATAL_FAILURE(disk.fill(room));
    // Each sweep a page longer than the one before, or all one page.
    const bool stepping = c.sweepPages.size() > 1 && c.sweepPages[1] != c.sweepPages[0];
    auto item = std::make_shared<ProtocolXStepTStepItem>(0.0, 0.0, c.sweepPages[0] * PageMs, stepping ? PageMs : 0.0,
                                                         ProtocolItemStep, 1, true);
    ASSERT_NO_FATAL_FAILURE(recordUntilTheBox(
        StartedTestProtocol({item}, int(sweepFrames.size()), ProtocolTypeEpisodic, true), sweepFrames));

    // On the disk: one gap-free trace, no table of sweeps, the samples of the fitting sweeps.
    const QString path = file(QStringLiteral("file_000"));
    const FileBytes bytes(path);
    ASSERT_EQ(bytes.d.left(4), QByteArray("ABF2"));
    ASSERT_EQ(bytes.start(abf::DataSection), 4096) << "the header is not one page: the room is wrong";
    EXPECT_EQ(bytes.section(abf::SynchArraySection).entries, 0);
    EXPECT_EQ(bytes.i16(bytes.start(abf::ProtocolSection) + qint64(abf::protocol::OperationMode)),
              abf::protocol::GapFreeMode);
    const qint64 frames = bytes.section(abf::DataSection).entries / 2;
    // Both readers read that one trace, each sample as sent.
    for (const char* reader : {"stfio", "neo"}) {
        SCOPED_TRACE(reader);
        const bool neo = QByteArray(reader) == "neo";
        const QJsonArray pieces =
            readBack(reader, copyOf(path, neo ? QStringLiteral(".neo.abf") : QStringLiteral(".abf"), neo))
                [QStringLiteral("sweeps")]
                    .toArray();
        // stfio cuts a gap-free trace into pieces: joined, they are the trace.
        qint64 read = 0;
        for (const QJsonValue& piece : pieces) {
            const QJsonArray values = piece.toObject()[QStringLiteral("values")].toArray();
            ASSERT_EQ(values.size(), 2);
            for (int k = 0; k < 2; ++k) {
                const QJsonArray v = values[k].toArray();
                const double max = k == 0 ? currentRange().max : voltageRange().max;
                for (int i = 0; i < v.size(); ++i) {
                    ASSERT_NEAR(v[i].toDouble() * 32768.0 / max, codeAt(read + i, k), 1e-3) << "frame " << read + i;
                }
            }
            read += values[0].toArray().size();
        }
        EXPECT_EQ(read, frames);
    }

    // Where the sweeps lie in the trace, worked from the protocol's lengths; the sweep after
    // the last whole one got none of its samples.
    QStringList where;
    qint64 at = 0;
    std::size_t whole = 0;
    for (; whole < sweepFrames.size() && at + sweepFrames[whole] <= frames; ++whole) {
        where << QStringLiteral("sweep %1 at frames %2 to %3").arg(whole + 1).arg(at).arg(at + sweepFrames[whole] - 1);
        at += sweepFrames[whole];
    }
    ASSERT_EQ(at, frames) << "the trace ends inside a sweep";
    ASSERT_EQ(whole, std::size_t(c.fitting));
    ASSERT_LT(whole, sweepFrames.size());
    const QString trace =
        stepping ? QStringLiteral("one gap-free trace of %1 frames: %2").arg(frames).arg(where.join(QStringLiteral(", ")))
                 : QStringLiteral("one gap-free trace of %1 frames, the %2 whole sweeps of %3 frames one after another")
                       .arg(frames)
                       .arg(whole)
                       .arg(sweepFrames[0]);
    // The sweep that got none of its samples is no cut: the trace ends before it, and the box
    // and the labbook say no more of it.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], stoppedBox(path, QStringLiteral("There was no room left on the disk for the file's table "
                                                           "of sweeps: it holds %1.")
                                                .arg(trace)));
    EXPECT_EQ(noteTexts(),
              QStringList({QStringLiteral("file_000: no room was left on the disk for its table of sweeps; it holds %1")
                               .arg(trace),
                           QStringLiteral("file_000 cut short: No space left on device")}));
}

INSTANTIATE_TEST_SUITE_P(Cases, NoRoomForTheTableOfSweeps,
                         ::testing::Values(NoTableCase{"FiveOfEightEqualSweeps", {1, 1, 1, 1, 1, 1, 1, 1}, 5},
                                           NoTableCase{"TwoOfThreeSteppingSweeps", {1, 2, 3}, 2}),
                         [](const ::testing::TestParamInfo<NoTableCase>& info) { return info.param.name; });

} // namespace recorderfulldisk
