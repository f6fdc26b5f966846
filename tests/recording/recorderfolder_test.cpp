// The recording folder removed, or renamed, while a recording goes on: a removed folder is
// made again and holds the whole recording, or else another folder does; a renamed one keeps
// it, and the labbook hears where it went.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>
#include <cstring>

#include "abfreaders.h"
#include "abftestsupport.h"
#include "heldrecordings.h"
#include "openfileplace.h"
#include "recordertestsupport.h"
#include "tmpfsmount.h"

using abftest::FileBytes;
using namespace rectest;

namespace {

class RecorderFolder : public PacedRecorderFixture {
protected:
    void TearDown() override {
        RecorderFixture::TearDown();
        // A recording held by a test that ended early is given up: nothing held, nor the sinks
        // it would call, passes to the next test.
        HeldRecordings::instance().giveUp(HeldRecordings::TextSink());
    }

    // Starts recording a gap-free protocol and feeds it until its file holds more than `bytes`.
    void startRecording(qint64 bytes = 4096) {
        notes = std::make_unique<QSignalSpy>(recorder.get(), &DataWriterConsumer::recordingNote);
        startOnly(1, gapFree(true));
        producer().source.push({header(1)});
        ASSERT_TRUE(feedUntil([&] { return QFileInfo(file(QStringLiteral("file_000"))).size() > bytes; }))
            << "no samples reached the file";
    }
    // Ends the protocol and the file.
    void finish() {
        producer().source.push({tail(1)});
        ASSERT_TRUE(waitUntil([this] { return endsSeen() >= 1; })) << "the run never ended";
        recorder.reset();
    }
    // `path` holds every frame fed, in order.
    void expectWholeRecording(const QString& path) const {
        const FileBytes bytes(path);
        ASSERT_TRUE(bytes.found()) << path.toStdString();
        ASSERT_EQ(bytes.text(0).left(4), QByteArray("ABF2"));
        ASSERT_EQ(bytes.section(abf::DataSection).entries, fed * 2);
        for (qint64 i = 0; i < fed; ++i) {
            ASSERT_EQ(bytes.i16(bytes.start(abf::DataSection) + 4 * i), codeAt(i, 0)) << "frame " << i;
            ASSERT_EQ(bytes.i16(bytes.start(abf::DataSection) + 4 * i + 2), codeAt(i, 1)) << "frame " << i;
        }
    }
    QString native(const QString& stem) const { return QDir::toNativeSeparators(file(stem)); }

    QStringList noteTexts() const {
        QStringList texts;
        for (const QList<QVariant>& args : *notes) {
            texts << args.at(0).toString();
        }
        return texts;
    }

    std::unique_ptr<QSignalSpy> notes;
};

// Noticed while the protocol runs: one warning naming the file, the labbook told, and the
// recording goes on into the same name, which ends up holding all of it. The file is several
// MiB when its folder goes, more than one read of the copy takes.
TEST_F(RecorderFolder, RemovedFolderIsMadeAgainAndHoldsTheWholeRecording) {
    batch = 20000;
    ASSERT_NO_FATAL_FAILURE(startRecording(4 << 20));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(feedUntil([this] { return !warnings.empty(); })) << "the removal went unnoticed";
    const qint64 noticedAt = fed;
    ASSERT_TRUE(feedUntil([&] { return fed > noticedAt + 40000; }));
    EXPECT_TRUE(recorder->isConsuming());
    ASSERT_NO_FATAL_FAILURE(finish());

    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], QStringLiteral("The folder of the recording file\n%1\nwas removed during the recording.\n\n"
                                          "The folder was made again, and everything recorded so far was written "
                                          "back into\n%1\nwhere the recording goes on.")
                               .arg(native(QStringLiteral("file_000"))));
    ASSERT_EQ(notes->size(), 1);
    EXPECT_EQ(notes->at(0).at(0).toString(),
              QStringLiteral("file_000 was removed with its folder; the folder was made again, and the whole "
                             "recording goes on in %1").arg(native(QStringLiteral("file_000"))));
    EXPECT_EQ(announcements(), QStringList{QStringLiteral("file_000")});
    EXPECT_EQ(recordingCount(false), recordingCount(true));
    EXPECT_EQ(files(), QStringList{QStringLiteral("file_000.abf")});
    expectWholeRecording(file(QStringLiteral("file_000")));
}

// Noticed at the protocol's end. A file that took the name meanwhile is kept; the recording
// goes on under the next name, which is announced.
TEST_F(RecorderFolder, NameTakenInTheRemadeFolderIsKept) {
    ASSERT_NO_FATAL_FAILURE(startRecording());
    ASSERT_NO_FATAL_FAILURE(awaitTaken());
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile foreign(file(QStringLiteral("file_000")));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("someone else's");
    foreign.close();
    ASSERT_NO_FATAL_FAILURE(finish());

    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].endsWith(QStringLiteral("back into\n%1\nwhere the recording goes on.")
                                         .arg(native(QStringLiteral("file_001")))))
        << warnings[0].toStdString();
    EXPECT_EQ(announcements(), (QStringList{QStringLiteral("file_000"), QStringLiteral("file_001")}));
    EXPECT_EQ(FileBytes(file(QStringLiteral("file_000"))).d, QByteArray("someone else's"));
    expectWholeRecording(file(QStringLiteral("file_001")));
}

// The data samples that the header at `path` last described: each refresh of a growing file
// writes a new count, after it has checked where the file is.
qint64 describedSamples(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray block = file.read(512);
    const qint64 at = 76 + 16 * abf::DataSection + 8;
    if (block.size() < at + 8) {
        return -1;
    }
    qint64 entries = 0;
    std::memcpy(&entries, block.constData() + at, sizeof entries);
    return entries;
}

// A renamed folder takes the open file along: no warning, nothing made again, the labbook
// names the file's new path once however many refreshes follow, the recorder's file is the
// one at the new path, and it holds the whole recording.
TEST_F(RecorderFolder, RenamedFolderKeepsTheRecordingAndTheLabbookNamesItsPath) {
    ASSERT_NO_FATAL_FAILURE(startRecording());
    ASSERT_NO_FATAL_FAILURE(awaitTaken());
    const QString renamed = folder + QStringLiteral("_renamed");
    ASSERT_TRUE(QDir().rename(folder, renamed));
    const QString now = QDir(renamed).filePath(QStringLiteral("file_000.abf"));
    // Four refreshes after the rename: each looked for the file at its path before writing.
    qint64 described = describedSamples(now);
    int refreshes = 0;
    ASSERT_TRUE(feedUntil([&] {
        const qint64 latest = describedSamples(now);
        if (latest != described) {
            described = latest;
            ++refreshes;
        }
        return refreshes >= 4;
    })) << refreshes << " refreshes";
    ASSERT_NO_FATAL_FAILURE(awaitTaken());
    producer().source.push({tail(1)});
    ASSERT_TRUE(waitUntil([this] { return endsSeen() >= 1; })) << "the run never ended";
    // An episodic start ends the gap-free file.
    startOnly(2, episodic(false, 1));
    EXPECT_EQ(recorder->getFileName(),
              QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/rec_renamed/file_000.abf"));
    recorder.reset();
    QCoreApplication::processEvents();

    EXPECT_TRUE(warnings.empty()) << warnings.front().toStdString();
    EXPECT_EQ(noteTexts(), QStringList{QStringLiteral("file_000 was moved during the recording; it is now %1")
                                           .arg(QDir::toNativeSeparators(QFileInfo(now).canonicalFilePath()))});
    EXPECT_FALSE(QFileInfo::exists(folder));
    expectWholeRecording(now);
}

// A gap-free file kept open between two runs, whose folder is removed meanwhile, is made
// again and told at the next start, before any sample of it: whether that start continues
// the file or ends it.
TEST_F(RecorderFolder, KeptFileWhoseFolderIsRemovedBetweenRunsIsMadeAgain) {
    for (const bool continued : {true, false}) {
        SCOPED_TRACE(continued ? "continued" : "ended");
        end();
        begin(continued ? QStringLiteral("continued") : QStringLiteral("ended"));
        fed = 0;
        ASSERT_NO_FATAL_FAILURE(startRecording());
        producer().source.push({tail(1)});
        ASSERT_TRUE(waitUntil([this] { return endsSeen() >= 1; })) << "the first run never ended";
        ASSERT_EQ(files(), QStringList{QStringLiteral("file_000.abf")});
        ASSERT_TRUE(QDir(folder).removeRecursively());

        startOnly(2, continued ? gapFree(false) : episodic(false, 1));
        QCoreApplication::processEvents();
        ASSERT_EQ(warnings.size(), 1u) << "the removal went unnoticed";
        EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("The folder of the recording file\n%1\nwas removed")
                                               .arg(native(QStringLiteral("file_000")))))
            << warnings[0].toStdString();
        EXPECT_EQ(noteTexts().filter(QStringLiteral("was removed with its folder")).size(), 1);
        if (continued) {
            producer().source.push({header(2)});
            const qint64 first = fed;
            ASSERT_TRUE(feedUntil([&] { return fed > first + 2000; }));
            ASSERT_NO_FATAL_FAILURE(awaitTaken());
            producer().source.push({tail(2)});
            ASSERT_TRUE(waitUntil([this] { return endsSeen() >= 2; })) << "the second run never ended";
        }
        end();
        EXPECT_EQ(warnings.size(), 1u);
        expectWholeRecording(file(QStringLiteral("file_000")));
    }
}

// The folder cannot hold the recording again: a file took its name, or the disk is too full
// for the copy. Then the default recordings folder of the home folder holds the whole
// recording, which goes on there; the box and the labbook name it and give the system's
// reason. With the home folder on that full disk too, no folder holds it: the recording
// stops and is held, the box says where room is needed, and no part copy is left. With room
// back, the next start writes it whole into its folder made again; with none until the window
// closes, the box says the samples are lost and why.
struct LostFolderCase {
    const char* name;
    bool fileTakesName;
    bool homeOnDisk;
    const char* reason;
    bool roomComesBack = false;
};

void PrintTo(const LostFolderCase& c, std::ostream* os) {
    *os << c.name;
}

class RecorderFolderOnSmallDisk : public RecorderFolder, public ::testing::WithParamInterface<LostFolderCase> {
protected:
    void SetUp() override {
        RecorderFolder::SetUp();
        oldHome = qgetenv("HOME");
    }
    // Also after a test that ended early: the recorder goes while the sinks' state is still
    // there, nothing held passes to the next test, and the disk is unmounted.
    void TearDown() override {
        RecorderFolder::TearDown();
        qputenv("HOME", oldHome);
        disk.reset();
    }
    QByteArray oldHome;
    std::unique_ptr<TmpfsMount> disk = std::make_unique<TmpfsMount>();
};

TEST_P(RecorderFolderOnSmallDisk, RecordingGoesWhereItCanBeWritten) {
    const LostFolderCase c = GetParam();
    const QString mountPoint = dir.filePath(QStringLiteral("disk"));
    const QString why = disk->mount(mountPoint, "size=8m");
    if (!why.isEmpty()) {
        GTEST_SKIP() << why.toStdString();
    }
    folder = mountPoint + QStringLiteral("/rec");
    const QString home = c.homeOnDisk ? mountPoint + QStringLiteral("/home") : dir.filePath(QStringLiteral("home"));
    qputenv("HOME", QFile::encodeName(home));
    const QString homeFolder = home + QStringLiteral("/Morvane/Recordings");

    batch = 20000;
    // The box's "Try again", as the window's box offers it. The sink owns what it keeps: a held
    // recording calls it again when the recorder goes, after a test that ended early too.
    auto offered = std::make_shared<std::function<void()>>();
    recorder->setRetrySink([this, offered](const QString& text, const std::function<void()>& again) {
        warnings.push_back(text);
        *offered = again;
    });
    const std::function<void()>& tryAgain = *offered;
    // More than the room left on the disk below, and than a read of the copy takes.
    ASSERT_NO_FATAL_FAILURE(startRecording(2 << 20));
    ASSERT_NO_FATAL_FAILURE(awaitTaken());
    const QString removed = native(QStringLiteral("file_000"));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    if (c.fileTakesName) {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    } else {
        // Full, the next samples' write fails; with the home folder on it, there is room for the
        // samples still waiting at the protocol's end, and for part of a copy.
        ASSERT_NO_FATAL_FAILURE(disk->fill(c.homeOnDisk ? 768 * 1024 : 0));
    }
    const QString refusal = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(folder), QLatin1String(c.reason));

    if (c.homeOnDisk) {
        // Noticed at the protocol's end, when the samples still waiting leave room for part of
        // a copy. The open file, the only copy, is held; no part copy is left anywhere.
        producer().source.push({tail(1)});
        ASSERT_TRUE(waitUntil([this] { return endsSeen() >= 1; })) << "the run never ended";
        const QString refusals =
            QStringList{
                refusal, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(homeFolder), QLatin1String(c.reason)),
                QStringLiteral("%1_recovered: %2").arg(QDir::toNativeSeparators(folder), QLatin1String(c.reason))}
                .join(QLatin1Char('\n'));
        // Two channels from block 8 on, rounded up to a tenth of a MiB.
        const QString room = QString::number(std::ceil((8 * 512 + fed * 4) / 104857.6) / 10.0, 'f', 1);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0], QStringLiteral("The folder of the recording file\n%1\nwas removed during the recording, "
                                              "and no folder can hold the recording now:\n%2\n\nThe recording "
                                              "ended with its protocol. The program holds "
                                              "the samples recorded so far; no file has them yet. Make room for %3 MiB "
                                              "in one of these folders. The program tries them again at the next "
                                              "recording's start, at disconnection and when its window closes, or "
                                              "when you press \"Try again\".")
                                   .arg(removed, refusals, room));
        const QString refusalLine = QString(refusals).replace(QLatin1Char('\n'), QStringLiteral("; "));
        EXPECT_EQ(noteTexts(), QStringList{QStringLiteral("file_000 lost its folder and no folder can hold it now "
                                                          "(%1); the recording ended with its protocol; the "
                                                          "program holds the recording and tries again")
                                               .arg(refusalLine)});
        EXPECT_EQ(recordingCount(true), recordingCount(false));
        const auto abfFilesIn = [](const QString& place) {
            return QDir(place).entryList({QStringLiteral("*.abf")}, QDir::Files);
        };
        EXPECT_TRUE(abfFilesIn(folder).isEmpty() && abfFilesIn(homeFolder).isEmpty()
                    && abfFilesIn(folder + QStringLiteral("_recovered")).isEmpty())
            << "a part copy was left behind";

        ASSERT_TRUE(tryAgain != nullptr) << "the box offers no \"Try again\"";
        if (!c.roomComesBack) {
            // "Try again" with no room yet: held still, and the same box again, but for the
            // recording's end, which it told already.
            tryAgain();
            ASSERT_EQ(warnings.size(), 2u);
            EXPECT_EQ(warnings[1], QString(warnings[0]).remove(QStringLiteral("The recording ended with its protocol. ")));
            EXPECT_FALSE(HeldRecordings::instance().isEmpty());
            // The window closes with no place still: given up, with the reasons, and nothing left.
            EXPECT_EQ(HeldRecordings::instance().giveUp(HeldRecordings::TextSink()),
                      QStringLiteral("The program ends, and no folder could hold these recordings, whose folders "
                                     "were removed while they were recorded:\n\n%1\n%2\n\nTheir samples are lost; "
                                     "none could be copied.")
                          .arg(removed, refusals));
            EXPECT_TRUE(HeldRecordings::instance().isEmpty());
            EXPECT_TRUE(abfFilesIn(folder).isEmpty());
            return;
        }
        // Room comes back; the next start, not even recorded, finds the folder made again.
        ASSERT_TRUE(QFile::remove(mountPoint + QStringLiteral("/filler")));
        startOnly(2, gapFree(false));
        const QString placed = file(QStringLiteral("file_000"));
        ASSERT_EQ(warnings.size(), 2u);
        EXPECT_EQ(warnings[1], QStringLiteral("The recording\n%1\nthat no folder could hold is now written into\n%2")
                                   .arg(removed, QDir::toNativeSeparators(placed)));
        ASSERT_EQ(notes->size(), 2);
        EXPECT_EQ(notes->at(1).at(0).toString(),
                  QStringLiteral("file_000, held since its folder was removed, is now written into %1")
                      .arg(QDir::toNativeSeparators(placed)));
        EXPECT_TRUE(HeldRecordings::instance().isEmpty());
        expectWholeRecording(placed);
        // The file ends with its samples: the header describes what is on disk.
        const FileBytes bytes(placed);
        EXPECT_EQ(bytes.d.size(), (8 * 512 + fed * 4 + 511) / 512 * 512);
        return;
    }

    ASSERT_TRUE(feedUntil([this] { return !warnings.empty(); })) << "the removal went unnoticed";
    const QString restored = QDir(homeFolder).filePath(QStringLiteral("file_000.abf"));
    const qint64 noticedAt = fed;
    ASSERT_TRUE(feedUntil([&] { return fed > noticedAt + 40000; }));
    EXPECT_TRUE(recorder->isConsuming());
    ASSERT_NO_FATAL_FAILURE(finish());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], QStringLiteral("The folder of the recording file\n%1\nwas removed during the recording."
                                          "\n\nThese folders could not hold the recording:\n%2\n\nEverything "
                                          "recorded so far was written into\n%3\nwhere the recording goes on.")
                               .arg(removed, refusal, QDir::toNativeSeparators(restored)));
    EXPECT_EQ(noteTexts(), QStringList{QStringLiteral("file_000 was removed with its folder and could not be written "
                                                      "into %1; the whole recording goes on in %2")
                                           .arg(refusal, QDir::toNativeSeparators(restored))});
    expectWholeRecording(restored);
    EXPECT_EQ(QFileInfo(folder).isFile(), c.fileTakesName);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecorderFolderOnSmallDisk,
                         ::testing::Values(LostFolderCase{"FileTakesTheFolderName", true, false, "File exists"},
                                           LostFolderCase{"FullDisk", false, false, "No space left on device"},
                                           LostFolderCase{"FullDiskWithTheHomeFolder", false, true,
                                                          "No space left on device", true},
                                           LostFolderCase{"NoPlaceUntilTheWindowCloses", false, true,
                                                          "No space left on device", false}),
                         [](const ::testing::TestParamInfo<LostFolderCase>& info) { return info.param.name; });

// A disk that fills up in the middle of a sweep: the file ends with the whole sweeps before
// it, which both readers read as sent; the box says what the file keeps and the labbook
// where the sweep was cut.
TEST_F(RecorderFolder, DiskFullInASweepLeavesTheCutSweepOut) {
    TmpfsMount disk;
    const QString mountPoint = dir.filePath(QStringLiteral("disk"));
    const QString why = disk.mount(mountPoint, "size=8m");
    if (!why.isEmpty()) {
        GTEST_SKIP() << why.toStdString();
    }
    folder = mountPoint + QStringLiteral("/rec");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Room for the header and three sweeps of 4000 frames (16000 bytes each), not four.
    ASSERT_NO_FATAL_FAILURE(disk.fill(60 * 1024));
    notes = std::make_unique<QSignalSpy>(recorder.get(), &DataWriterConsumer::recordingNote);
    std::vector<ScriptMessage> s;
    for (uint16_t sweep = 0; sweep < 8; ++sweep) {
        s.push_back(header(1, 0, 0, sweep));
        append(s, dataMessages(sweep * 4000, 4000));
    }
    s.push_back(tail(1));
    // 200 ms at 20 kHz: 4000 frames a sweep.
    record(1, StartedTestProtocol({step(1, 1, true, 200.0)}, 8, ProtocolTypeEpisodic, true), s);

    const QString path = file(QStringLiteral("file_000"));
    const FileBytes bytes(path);
    ASSERT_EQ(bytes.section(abf::SynchArraySection).entries, 3);
    ASSERT_EQ(bytes.section(abf::DataSection).entries, 3 * 4000 * 2);
    ASSERT_EQ(notes->size(), 2);
    const QString cutLine = notes->at(0).at(0).toString();
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^file_000: the last sweep was cut at (\\d+) of 4000 samples and is left out$"))
            .match(cutLine);
    ASSERT_TRUE(m.hasMatch()) << cutLine.toStdString();
    const int cutAt = m.captured(1).toInt();
    EXPECT_GT(cutAt, 0);
    EXPECT_LT(cutAt, 4000);
    EXPECT_EQ(notes->at(1).at(0).toString(), QStringLiteral("file_000 cut short: No space left on device"));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], QStringLiteral("Recording stopped: %1 could not be written:\nNo space left on device.\n\n"
                                          "The file keeps the 3 whole sweeps written before; the last sweep, cut at "
                                          "%2 of 4000 samples, is left out.")
                               .arg(native(QStringLiteral("file_000")))
                               .arg(cutAt));
    // The readers write their answers beside the file.
    ASSERT_TRUE(QFile::remove(mountPoint + QStringLiteral("/filler")));
    for (const char* reader : {"stfio", "neo"}) {
        SCOPED_TRACE(reader);
        const bool neo = QByteArray(reader) == "neo";
        const QJsonArray sweeps =
            readBack(reader, neo ? copyOf(path, QStringLiteral(".neo.abf"), true) : path)[QStringLiteral("sweeps")]
                .toArray();
        ASSERT_EQ(sweeps.size(), 3);
        for (int sweep = 0; sweep < 3; ++sweep) {
            const QJsonArray values = sweeps[sweep].toObject()[QStringLiteral("values")].toArray();
            for (int k = 0; k < 2; ++k) {
                const QJsonArray v = values[k].toArray();
                ASSERT_EQ(v.size(), 4000);
                const double max = k == 0 ? currentRange().max : voltageRange().max;
                for (int i = 0; i < v.size(); ++i) {
                    ASSERT_NEAR(v[i].toDouble() * 32768.0 / max, codeAt(sweep * 4000 + i, k), 1e-3)
                        << "sweep " << sweep << " channel " << k << " frame " << i;
                }
            }
        }
    }
}

// The check itself, on a file of its own: at its path, renamed (and where to), linked elsewhere,
// removed.
TEST(OpenFilePlace, TellsWhereAnOpenFileIs) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("open.bin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(OpenFilePlace::of(file.handle(), path), OpenFilePlace::AtPath);
    const QString moved = dir.filePath(QStringLiteral("moved.bin"));
    ASSERT_TRUE(QFile::rename(path, moved));
    EXPECT_EQ(OpenFilePlace::of(file.handle(), path), OpenFilePlace::Elsewhere);
    EXPECT_EQ(OpenFilePlace::of(file.handle(), moved), OpenFilePlace::AtPath);
    EXPECT_EQ(OpenFilePlace::currentPath(file.handle()), QFileInfo(moved).canonicalFilePath());
    // Another file under the old name is not the open one.
    QFile other(path);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    EXPECT_EQ(OpenFilePlace::of(file.handle(), path), OpenFilePlace::Elsewhere);
    ASSERT_TRUE(QFile::remove(moved));
    EXPECT_EQ(OpenFilePlace::of(file.handle(), moved), OpenFilePlace::Removed);
    EXPECT_EQ(OpenFilePlace::currentPath(file.handle()), QString());
    EXPECT_EQ(OpenFilePlace::of(-1, moved), OpenFilePlace::Unknown);
}

} // namespace
