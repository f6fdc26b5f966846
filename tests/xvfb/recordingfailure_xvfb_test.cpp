// Recordings that fail, seen in the window: a folder that is read-only, one that does not exist,
// a disk that is full before or fills up during a recording, and a folder removed during one.
// Each failure opens one box over the window, the dock and labbook name no file that is not
// there, and what was written reads in both readers. Full and read-only disks are small tmpfs
// mounts, so those cases need root.
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>

#include "abftestsupport.h"
#include "datawriterconsumer.h"
#include "labbook.h"
#include "tmpfsmount.h"
#include "windowondisplay.h"

using namespace windowdriver;

namespace {

const QString RecordFile = RecordName + QStringLiteral("_000.abf");


class RecordingFailureTest : public WindowOnDisplayTest {
protected:
    void TearDown() override {
        window.reset();
        QCoreApplication::processEvents();
        mounted.reset();
        WindowOnDisplayTest::TearDown();
    }

    QString folder(const char* name) const { return scratch.filePath(QString::fromLatin1(name)); }

    // Starts recording the endless holding protocol into `into`; a picture of the first box
    // over the window is taken as `picture`.
    void startRecordingInto(const QString& into, const QString& picture) {
        QSettings().setValue(QString::fromLatin1(recordsettings::PathKey), into + QStringLiteral("/"));
        onBox = [picture, this](QMessageBox* box) {
            if (boxes.size() == 1) {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
                snapshot(picture, 300);
            }
        };
        openWindow();
        ASSERT_TRUE(processUntil([this] { return combo()->findText("Dravik Demo") >= 0; }));
        ASSERT_NO_FATAL_FAILURE(connectTo("Dravik Demo"));
        earlierLabbookLines = labbookText().count(QLatin1Char('\n'));
        ASSERT_NO_FATAL_FAILURE(start("Holding", "Start and record the selected protocol"));
    }

    QString labbookText() const {
        auto* labbook = window->findChild<Labbook*>();
        return labbook != nullptr ? labbook->findChild<QTextEdit*>()->toPlainText() : QString();
    }
    // The labbook continues that of earlier tests: the lines of this run, newest first.
    QString labbookOfThisRun() const {
        const QString text = labbookText();
        return text.split(QLatin1Char('\n')).mid(0, text.count(QLatin1Char('\n')) - earlierLabbookLines).join('\n');
    }
    bool recordingShown() { return dockButton("Adds a tag to the recorded trace")->isEnabled(); }

    // One box over the window names the file (or, with `start`, begins so) and the system's
    // reason; no file, no recording shown or noted, and the protocol runs on.
    void expectOpenFailureShown(const QString& into, const QString& reason, const QString& picture,
                                QString start = QString()) {
        if (start.isEmpty()) {
            start = QStringLiteral("Couldn't open the recording file\n")
                    + QDir::toNativeSeparators(QDir(into).filePath(RecordFile));
        }
        ASSERT_NO_FATAL_FAILURE(startRecordingInto(into, picture));
        ASSERT_TRUE(processUntil([this] { return !boxes.empty(); })) << "no box";
        EXPECT_TRUE(runGoesOn());
        ASSERT_EQ(boxes.size(), 1u);
        const QString text = boxes[0].text;
        EXPECT_TRUE(boxes[0].overWindow);
        EXPECT_TRUE(text.startsWith(start)) << text.toStdString();
        EXPECT_TRUE(text.contains(reason)) << text.toStdString();
        EXPECT_TRUE(recordings(into).isEmpty());
        EXPECT_FALSE(recordingShown());
        EXPECT_TRUE(protocolDock()->getRecordFileButton()->text().endsWith(QStringLiteral("File: not recorded")))
            << protocolDock()->getRecordFileButton()->text().toStdString();
        EXPECT_FALSE(labbookOfThisRun().contains(RecordName)) << labbookOfThisRun().toStdString();
    }

    QTemporaryDir scratch;
    int earlierLabbookLines = 0;
    std::unique_ptr<TmpfsMount> mounted = std::make_unique<TmpfsMount>();
};

TEST_F(RecordingFailureTest, ReadOnlyFolderIsShown) {
    const QString into = folder("readonly");
    const QString why = mounted->mount(into, "size=1m", MS_RDONLY);
    if (!why.isEmpty()) {
        // Root writes into any folder whatever its mode: only a read-only disk refuses it.
        ASSERT_NE(geteuid(), 0u) << why.toStdString();
        QDir().mkpath(into);
        QFile::setPermissions(into, QFile::ReadOwner | QFile::ExeOwner);
    }
    expectOpenFailureShown(into, why.isEmpty() ? QStringLiteral("Read-only file system") : QStringLiteral("Permission denied"),
                           QStringLiteral("recording_readonly_folder"));
}

TEST_F(RecordingFailureTest, FolderThatCannotBeMadeIsShown) {
    // A missing folder is made along its whole path, but not through a plain file.
    QFile blocker(folder("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString into = folder("blocked/deeper");
    expectOpenFailureShown(into, QStringLiteral("File exists"), QStringLiteral("recording_missing_folder"),
                           QStringLiteral("Couldn't make the recording folder\n") + QDir::toNativeSeparators(into)
                               + QStringLiteral("\n\nFile exists.\n\nThe protocol runs without recording."));
}

// A new nested folder named in the settings is made when the recording starts: no box, and
// the recording grows in it.
TEST_F(RecordingFailureTest, MissingNestedFolderIsMade) {
    const QString into = folder("new/nested");
    ASSERT_NO_FATAL_FAILURE(startRecordingInto(into, QStringLiteral("recording_nested_folder_made")));
    const QString path = scratch.path() + QStringLiteral("/new/nested/") + RecordFile;
    ASSERT_TRUE(processUntil([&] { return QFileInfo(path).size() > 8192; }, 30000)) << "no recording grew";
    EXPECT_TRUE(recordingShown());
    click(dockButton("Stop the protocol currently running"));
    ASSERT_NO_FATAL_FAILURE(disconnect());
    EXPECT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
    EXPECT_EQ(recordings(into), QStringList{path});
}

TEST_F(RecordingFailureTest, FullDiskIsShown) {
    const QString into = folder("full");
    const QString why = mounted->mount(into, "size=64k");
    if (!why.isEmpty()) {
        GTEST_SKIP() << why.toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(mounted->fill(0));
    expectOpenFailureShown(into, QStringLiteral("No space left on device"), QStringLiteral("recording_full_disk"));
}

// The disk fills up during the recording: one box, the recording ends with the last block
// written, the labbook says so, and both readers read every sample of the file, whose header
// points nowhere past its end.
TEST_F(RecordingFailureTest, DiskFillingUpEndsTheRecordingWithAReadableFile) {
    const QString into = folder("filling");
    const QString why = mounted->mount(into, "size=2m");
    if (!why.isEmpty()) {
        GTEST_SKIP() << why.toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(mounted->fill(64 * 1024));
    ASSERT_NO_FATAL_FAILURE(startRecordingInto(into, QStringLiteral("recording_disk_filled_up")));
    ASSERT_TRUE(processUntil([this] { return !boxes.empty(); }, 60000)) << "no box";
    ASSERT_TRUE(processUntil([this] { return !recordingShown(); })) << "the recording is still shown";
    const QString path = QDir(into).filePath(RecordFile);
    EXPECT_TRUE(boxes[0].overWindow);
    EXPECT_TRUE(boxes[0].text.contains(QDir::toNativeSeparators(path))) << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("No space left on device"))) << boxes[0].text.toStdString();
    EXPECT_TRUE(labbookText().contains(RecordName + QStringLiteral("_000 cut short: No space left on device")))
        << labbookText().toStdString();
    click(dockButton("Stop the protocol currently running"));
    ASSERT_NO_FATAL_FAILURE(disconnect());
    EXPECT_EQ(boxes.size(), 1u) << "the user is told once";

    const abftest::FileBytes bytes(path);
    for (int section = 0; section < abf::SectionCount; section++) {
        const auto s = bytes.section(section);
        EXPECT_LE(bytes.start(section) + qint64(s.bytes) * s.entries, bytes.d.size()) << "section " << section;
    }
    const qint64 samples = bytes.section(abf::DataSection).entries;
    EXPECT_GT(samples, 0);
    // The readers leave files beside what they read: they read a copy off the full disk.
    QDir().mkpath(folder("copy"));
    const QString copy = QDir(folder("copy")).filePath(RecordFile);
    ASSERT_TRUE(QFile::copy(path, copy));
    for (const char* reader : {"stfio", "neo"}) {
        SCOPED_TRACE(reader);
        EXPECT_EQ(readRecording(reader, copy).frames(), samples / 2);
    }
}

// The recording folder removed (as rm -rf does) while "Holding" records: one box names the
// file, the recording goes on, and afterwards one file holds the whole run, as long as the
// run lasted in both readers; the labbook names that file once. When the folder cannot hold
// it again, for a file took its name or the disk is too full for a copy, the recording goes
// on in the default recordings folder, which the box and the labbook name with the reason.
struct RemovalCase {
    const char* name;
    // Empty: a folder of the usual disk that can be made again.
    const char* takenBy;
    const char* reason;
};

class RemovedRecordingFolderTest : public RecordingFailureTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovedRecordingFolderTest, KeepsTheWholeRecording) {
    const RemovalCase c = GetParam();
    const bool elsewhere = QByteArray(c.takenBy) != "";
    QString into = folder("removed");
    if (elsewhere) {
        const QString why = mounted->mount(folder("disk"), "size=8m");
        if (!why.isEmpty()) {
            GTEST_SKIP() << why.toStdString();
        }
        into = folder("disk") + QStringLiteral("/rec");
    }
    const bool diskFull = QByteArray(c.takenBy) == "disk";
    // Full disk: the room left takes the recording's first 24 KiB, and then not their copy,
    // whenever the recorder notices the removal.
    const qint64 removedAtSize = diskFull ? 24 * 1024 : 4096;
    if (diskFull) {
        QDir().mkpath(into);
        ASSERT_NO_FATAL_FAILURE(mounted->fill(40 * 1024));
    }
    const QString path = QDir(into).filePath(RecordFile);
    // Elsewhere: the recordings folder of the test's home folder.
    const QString restoredPath =
        elsewhere ? qEnvironmentVariable("HOME") + QStringLiteral("/Morvane/Recordings/") + RecordFile : path;
    QElapsedTimer run;
    onBox = [c, this](QMessageBox* box) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
        snapshot(QStringLiteral("recording_folder_removed_%1").arg(QString::fromLatin1(c.name)), 300);
    };
    QSettings().setValue(QString::fromLatin1(recordsettings::PathKey), into + QStringLiteral("/"));
    openWindow();
    ASSERT_TRUE(processUntil([this] { return combo()->findText("Dravik Demo") >= 0; }));
    ASSERT_NO_FATAL_FAILURE(connectTo("Dravik Demo"));
    const double rate = MainWindowAccess{*window}.controls()->getControlsStatus()->realSamplingRate.getNoPrefixValue();
    // The labbook continues that of earlier tests: only the lines of this run count.
    const int earlierLines = labbookText().count(QLatin1Char('\n'));
    ASSERT_NO_FATAL_FAILURE(start("Holding", "Start and record the selected protocol"));
    // The run's time counts from the recording shown: the protocol was sent to the device
    // before the recorder started, however long a slow build takes for that.
    ASSERT_TRUE(processUntil([this] { return recordingShown(); })) << "no recording started";
    run.start();
    // Some seconds of samples in the file, then the folder goes.
    ASSERT_TRUE(processUntil([&] { return QFileInfo(path).size() > removedAtSize && run.elapsed() > 3000; }, 30000));
    ASSERT_TRUE(QDir(into).removeRecursively());
    if (QByteArray(c.takenBy) == "file") {
        QFile blocker(into);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    const qint64 removedAt = run.elapsed();
    ASSERT_TRUE(processUntil([this] { return !boxes.empty(); }, 30000)) << "no box while the protocol runs";
    EXPECT_TRUE(recordingShown());
    // The recording goes on into the file written again.
    const qint64 restored = QFileInfo(restoredPath).size();
    ASSERT_TRUE(processUntil(
        [&] { return QFileInfo(restoredPath).size() > restored + 8192 && run.elapsed() > removedAt + 3000; }, 30000))
        << boxes[0].text.toStdString();
    click(dockButton("Stop the protocol currently running"));
    const double seconds = run.elapsed() / 1000.0;
    const QString labbook = labbookText();
    ASSERT_NO_FATAL_FAILURE(disconnect());

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].overWindow);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("The folder of the recording file\n")
                                         + QDir::toNativeSeparators(path) + QStringLiteral("\nwas removed")))
        << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("\n") + QDir::toNativeSeparators(restoredPath) +
                                       QStringLiteral("\nwhere the recording goes on.")))
        << boxes[0].text.toStdString();
    EXPECT_EQ(recordings(QFileInfo(restoredPath).absolutePath()), QStringList{restoredPath});
    // Each file named once, as a line of its own.
    const QStringList lines = labbook.split(QLatin1Char('\n')).mid(0, labbook.count(QLatin1Char('\n')) - earlierLines);
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d %1$").arg(RecordName + "_000"))).size(), 1)
        << labbook.toStdString();
    const QStringList removal = lines.filter(QStringLiteral("was removed with its folder"));
    ASSERT_EQ(removal.size(), 1) << labbook.toStdString();
    EXPECT_TRUE(removal[0].endsWith(QStringLiteral("goes on in ") + QDir::toNativeSeparators(restoredPath)))
        << removal[0].toStdString();
    if (elsewhere) {
        const QString refusal = QDir::toNativeSeparators(into) + QStringLiteral(": ") + QLatin1String(c.reason);
        EXPECT_TRUE(boxes[0].text.contains(refusal)) << boxes[0].text.toStdString();
        EXPECT_TRUE(removal[0].contains(refusal)) << removal[0].toStdString();
    }

    // The demo records one current and one voltage channel.
    const qint64 frames = abftest::FileBytes(restoredPath).section(abf::DataSection).entries / 2;
    for (const char* reader : {"stfio", "neo"}) {
        SCOPED_TRACE(reader);
        const Reading r = readRecording(reader, restoredPath);
        EXPECT_EQ(r.frames(), frames);
        // No sample lost: at least the time the recording was seen running. It may hold more: on a
        // busy machine it runs a while before the window shows it.
        EXPECT_GE(double(r.frames()), (seconds - 1.0) * rate) << seconds << " s at " << rate << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RemovedRecordingFolderTest,
                         ::testing::Values(RemovalCase{"MadeAgain", "", ""},
                                           RemovalCase{"FileTakesTheName", "file", "File exists"},
                                           RemovalCase{"DiskTooFullForACopy", "disk", "No space left on device"}),
                         [](const ::testing::TestParamInfo<RemovalCase>& info) { return info.param.name; });

} // namespace
