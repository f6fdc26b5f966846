// The recording folder removed, or renamed, while a recording goes on: a removed folder is
// made again and holds the whole recording, a renamed one keeps it, and a folder that cannot
// be made again stops the recording with a warning.
#include <gtest/gtest.h>

#include "abftestsupport.h"
#include "openfileplace.h"
#include "recordertestsupport.h"

using abftest::FileBytes;
using namespace rectest;

namespace {

class RecorderFolder : public RecorderFixture {
protected:
    // Starts recording a gap-free protocol and feeds it until samples are in its file.
    void startRecording() {
        notes = std::make_unique<QSignalSpy>(recorder.get(), &DataWriterConsumer::recordingNote);
        startOnly(1, gapFree(true));
        producer().source.push({header(1)});
        ASSERT_TRUE(feedUntil([this] { return QFileInfo(file(QStringLiteral("file_000"))).size() > 4096; }))
            << "no samples reached the file";
    }
    // Feeds data, a message at a time once the run has taken the last (the rings never
    // overflow), until `done` or a generous deadline.
    bool feedUntil(const std::function<bool()>& done) {
        return waitUntil([&] {
            if (done()) {
                return true;
            }
            if (recorder->valuesTaken.load() == fed * 2) {
                producer().source.push(dataMessages(fed, 500));
                fed += 500;
            }
            return false;
        }, 30000);
    }
    // Every frame fed is taken by the run, which now waits for more.
    void awaitTaken() {
        ASSERT_TRUE(producer().source.waitDrained());
        ASSERT_TRUE(waitUntil([this] { return recorder->valuesTaken.load() == fed * 2; }));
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

    qint64 fed = 0;
    std::unique_ptr<QSignalSpy> notes;
};

// Noticed while the protocol runs: one warning naming the file, the labbook told, and the
// recording goes on into the same name, which ends up holding all of it.
TEST_F(RecorderFolder, RemovedFolderIsMadeAgainAndHoldsTheWholeRecording) {
    ASSERT_NO_FATAL_FAILURE(startRecording());
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(feedUntil([this] { return !warnings.empty(); })) << "the removal went unnoticed";
    ASSERT_TRUE(feedUntil([this] { return fed > 40000; }));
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

// A folder that cannot be made again (a file took its name): the recording stops, and the
// user and the labbook hear where its samples went.
TEST_F(RecorderFolder, FolderThatCannotBeMadeAgainStopsTheRecording) {
    ASSERT_NO_FATAL_FAILURE(startRecording());
    ASSERT_NO_FATAL_FAILURE(awaitTaken());
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(feedUntil([this] { return !warnings.empty() && !recorder->isConsuming(); }))
        << "the removal went unnoticed";
    QCoreApplication::processEvents();

    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("Recording stopped: the folder of\n%1\nwas removed during the "
                                                      "recording, and it could not be made again: ")
                                           .arg(native(QStringLiteral("file_000")))))
        << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].endsWith(QStringLiteral("The samples recorded so far went with the removed folder.")))
        << warnings[0].toStdString();
    ASSERT_EQ(notes->size(), 1);
    EXPECT_TRUE(notes->at(0).at(0).toString().startsWith(
        QStringLiteral("file_000 lost with its folder: it could not be made again: ")))
        << notes->at(0).at(0).toString().toStdString();
    EXPECT_EQ(recordingCount(true), 1);
    EXPECT_EQ(recordingCount(false), 1);
    EXPECT_TRUE(QFileInfo(folder).isFile());
}

// A renamed folder takes the open file along: no warning, nothing made again, and the file in
// the renamed folder holds the whole recording.
TEST_F(RecorderFolder, RenamedFolderKeepsTheRecording) {
    ASSERT_NO_FATAL_FAILURE(startRecording());
    ASSERT_NO_FATAL_FAILURE(awaitTaken());
    const QString renamed = folder + QStringLiteral("_renamed");
    ASSERT_TRUE(QDir().rename(folder, renamed));
    ASSERT_TRUE(feedUntil([this] { return fed > 40000; }));
    ASSERT_NO_FATAL_FAILURE(finish());

    EXPECT_TRUE(warnings.empty()) << warnings.front().toStdString();
    EXPECT_EQ(notes->size(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder));
    expectWholeRecording(QDir(renamed).filePath(QStringLiteral("file_000.abf")));
}

// The check itself, on a file of its own: at its path, renamed, linked elsewhere, removed.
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
    // Another file under the old name is not the open one.
    QFile other(path);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    EXPECT_EQ(OpenFilePlace::of(file.handle(), path), OpenFilePlace::Elsewhere);
    ASSERT_TRUE(QFile::remove(moved));
    EXPECT_EQ(OpenFilePlace::of(file.handle(), moved), OpenFilePlace::Removed);
    EXPECT_EQ(OpenFilePlace::of(-1, moved), OpenFilePlace::Unknown);
}

} // namespace
