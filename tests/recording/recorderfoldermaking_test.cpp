// A recording folder missing when a recording starts, removed since the last recording with
// the folder above it or a new nested folder named in the settings, is made along its whole
// path; a path that cannot be made gives a box with the system's reason, and the protocol runs
// unrecorded.
#include <gtest/gtest.h>

#include "abftestsupport.h"
#include "recordertestsupport.h"
#include "tmpfsmount.h"

using abftest::FileBytes;
using namespace rectest;

namespace {

enum Obstacle { RemovedSinceLastRecording, NewNestedFolder, PlainFileInTheWay, ReadOnlyDisk };

struct MissingFolderCase {
    const char* name;
    Obstacle obstacle;
    // Below the test's folder.
    const char* folder;
    // Empty: the folder is made and holds the recording.
    const char* reason;
};

void PrintTo(const MissingFolderCase& c, std::ostream* os) {
    *os << c.name;
}

class RecorderMissingFolder : public RecorderFixture, public ::testing::WithParamInterface<MissingFolderCase> {
protected:
    // A one-sweep episodic recording of `frames` frames under `id`.
    void recordSweep(uint16_t id, qint64 frames) {
        std::vector<ScriptMessage> s{header(id)};
        append(s, dataMessages(0, frames));
        s.push_back(tail(id));
        record(id, episodic(true, 1), s);
    }
    TmpfsMount disk;
};

TEST_P(RecorderMissingFolder, IsMadeAtTheStartOrTheBoxGivesTheReason) {
    const MissingFolderCase c = GetParam();
    folder = dir.filePath(QString::fromLatin1(c.folder));
    switch (c.obstacle) {
    case RemovedSinceLastRecording:
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_NO_FATAL_FAILURE(recordSweep(1, 100));
        ASSERT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("day/rec/file_000.abf"))));
        // The folder goes with the one above it.
        ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("day"))).removeRecursively());
        announced->clear();
        break;
    case NewNestedFolder:
        break;
    case PlainFileInTheWay: {
        QFile blocker(dir.filePath(QStringLiteral("blocked")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        break;
    }
    case ReadOnlyDisk: {
        const QString why = disk.mount(dir.filePath(QStringLiteral("readonly")), "size=64k", MS_RDONLY);
        if (!why.isEmpty()) {
            GTEST_SKIP() << why.toStdString();
        }
        break;
    }
    }
    QSignalSpy failed(recorder.get(), &DataWriterConsumer::recordFileFailed);

    if (QByteArray(c.reason).isEmpty()) {
        ASSERT_NO_FATAL_FAILURE(recordSweep(2, 300));
        EXPECT_TRUE(warnings.empty()) << warnings.front().toStdString();
        EXPECT_EQ(failed.count(), 0);
        // The recording removed with its folder keeps its name for this run: the labbook names it.
        const QString stem = c.obstacle == RemovedSinceLastRecording ? QStringLiteral("file_001")
                                                                      : QStringLiteral("file_000");
        EXPECT_EQ(announcements(), QStringList{stem});
        const FileBytes bytes(dir.filePath(QString::fromLatin1(c.folder) + QLatin1Char('/') + stem + QStringLiteral(".abf")));
        ASSERT_TRUE(bytes.found());
        EXPECT_EQ(bytes.section(abf::DataSection).entries, 600);
        return;
    }

    startOnly(2, episodic(true, 1));
    EXPECT_EQ(failed.count(), 1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], QStringLiteral("Couldn't make the recording folder\n%1\n\n%2.\n\n"
                                          "The protocol runs without recording.")
                               .arg(QDir::toNativeSeparators(dir.path() + QLatin1Char('/')
                                                             + QLatin1String(c.folder)),
                                    QLatin1String(c.reason)));
    EXPECT_FALSE(recorder->isConsuming());
    EXPECT_TRUE(announcements().isEmpty());
    EXPECT_EQ(recordingCount(true), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecorderMissingFolder,
    ::testing::Values(MissingFolderCase{"RemovedSinceLastRecording", RemovedSinceLastRecording, "day/rec", ""},
                      MissingFolderCase{"NewNestedFolder", NewNestedFolder, "new/nested/rec", ""},
                      MissingFolderCase{"PlainFileInTheWay", PlainFileInTheWay, "blocked/rec", "File exists"},
                      MissingFolderCase{"ReadOnlyDisk", ReadOnlyDisk, "readonly/new/rec", "Read-only file system"}),
    [](const ::testing::TestParamInfo<MissingFolderCase>& info) { return info.param.name; });

} // namespace
