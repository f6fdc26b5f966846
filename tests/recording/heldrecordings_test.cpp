// What the box and the labbook say of held recordings, compared with what is on disk: the
// advice fits the reasons the folders gave, and no two recordings of a run share a name, even
// when their folder is removed and made again. The disks are small tmpfs mounts: root only.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include "abf.h"
#include "abftestsupport.h"
#include "heldrecordings.h"
#include "messagecatcher.h"
#include "recordertestsupport.h"
#include "tmpfsmount.h"

using abftest::FileBytes;
using namespace rectest;

// Named: the unity build shares one unit with the other recorder tests.
namespace heldrecordingstest {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Puts HOME back and lets go of what a test left held.
class HomeAndHeld {
public:
    HomeAndHeld() : oldHome(qgetenv("HOME")) {}
    ~HomeAndHeld() {
        HeldRecordings::instance().giveUp(HeldRecordings::TextSink());
        qputenv("HOME", oldHome);
    }
    HomeAndHeld(const HomeAndHeld&) = delete;
    HomeAndHeld& operator=(const HomeAndHeld&) = delete;

private:
    QByteArray oldHome;
};

// The reason the system gives for a folder that cannot be made, or filled, on the disk at `mount`:
// read from the disk itself.
QString reasonOfDisk(const QString& mount) {
    struct statvfs disk {};
    if (statvfs(QFile::encodeName(mount).constData(), &disk) != 0) {
        return QStringLiteral("statvfs failed");
    }
    return QString::fromLocal8Bit(std::strerror((disk.f_flag & ST_RDONLY) != 0 ? EROFS : ENOSPC));
}

enum Disk_t { Full, ReadOnly };

struct AdviceCase {
    const char* name;
    Disk_t folderDisk;
    // The home folder on a disk of its own, else on the folder's.
    bool homeApart;
    Disk_t homeDisk;
    // %1: the room, in MiB.
    const char* advice;
};

class HeldAdvice : public ::testing::TestWithParam<AdviceCase> {
protected:
    // A tmpfs at `path`, full or read-only.
    QString mount(TmpfsMount& disk, const QString& path, Disk_t kind) {
        const QString why = disk.mount(path, "size=1m", kind == ReadOnly ? MS_RDONLY : 0);
        if (why.isEmpty() && kind == Full) {
            disk.fill(0);
        }
        return why;
    }

    QTemporaryDir dir;
    TmpfsMount folderDisk;
    TmpfsMount homeDisk;
    HomeAndHeld restored;
};

// A recording held for want of a place: the box names each folder with the system's reason,
// and its advice is the one for those reasons, never room for a disk that is only read-only.
TEST_P(HeldAdvice, FitsTheReasonsOfTheFolders) {
    const AdviceCase c = GetParam();
    ASSERT_TRUE(dir.isValid());
    const QString a = dir.filePath(QStringLiteral("a"));
    const QString b = dir.filePath(QStringLiteral("b"));
    QString why = mount(folderDisk, a, c.folderDisk);
    if (why.isEmpty() && c.homeApart) {
        why = mount(homeDisk, b, c.homeDisk);
    }
    if (!why.isEmpty()) {
        GTEST_SKIP() << why.toStdString();
    }
    const QString home = (c.homeApart ? b : a) + QStringLiteral("/home");
    qputenv("HOME", QFile::encodeName(home));

    // The recording, open in a folder of its own; its folder "a/rec" is the one removed.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("src"))));
    const QString source = dir.filePath(QStringLiteral("src/file_000.abf"));
    auto file = std::make_unique<ABF>();
    ASSERT_EQ(file->Open(source, QIODevice::ReadWrite | QIODevice::NewOnly), ABF::Done);
    ASSERT_TRUE(file->seek(file->size()));
    ASSERT_EQ(file->write(QByteArray(200 * 1024, 'x')), 200 * 1024);
    const QString removed = a + QStringLiteral("/rec/file_000.abf");
    QString refusals;
    ASSERT_TRUE(HeldRecordings::restore(*file, removed, refusals).isEmpty()) << "a place took it";

    std::vector<QString> shown;
    HeldRecordings::instance().hold(std::move(file), 0, removed, refusals, HeldRecordings::EndedWithProtocol,
                                    [&](const QString& text, const std::function<void()>&) { shown.push_back(text); },
                                    HeldRecordings::TextSink());

    // What the disks say: each folder's reason, and the room the file on disk takes.
    const QString homeFolder = home + QStringLiteral("/Morvane/Recordings");
    const QString expectedRefusals =
        QStringList{QStringLiteral("%1: %2").arg(native(a + QStringLiteral("/rec")), reasonOfDisk(a)),
                    QStringLiteral("%1: %2").arg(native(homeFolder), reasonOfDisk(c.homeApart ? b : a)),
                    QStringLiteral("%1: %2").arg(native(a + QStringLiteral("/rec_recovered")), reasonOfDisk(a))}
            .join(QLatin1Char('\n'));
    const QString room = QString::number(std::ceil(QFileInfo(source).size() / 104857.6) / 10.0, 'f', 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QStringLiteral("The folder of the recording file\n%1\nwas removed during the recording, and no "
                                       "folder can hold the recording now:\n%2\n\nThe recording ended with its protocol. The "
                                       "program holds the samples "
                                       "recorded so far; no file has them yet. %3 The program tries them again at the "
                                       "next recording's start, at disconnection and when its window closes, or when "
                                       "you press \"Try again\".")
                            .arg(native(removed), expectedRefusals, QString::fromLatin1(c.advice).replace(QStringLiteral("%1"), room)));
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, HeldAdvice,
    ::testing::Values(AdviceCase{"FullDisk", Full, false, Full, "Make room for %1 MiB in one of these folders."},
                      AdviceCase{"ReadOnlyDisk", ReadOnly, false, ReadOnly,
                                 "Mount the disk of one of these folders for writing."},
                      AdviceCase{"FullFolderReadOnlyHome", Full, true, ReadOnly,
                                 "Do one of these: make room for %1 MiB on a disk that is full; mount a read-only "
                                 "disk for writing."}),
    [](const ::testing::TestParamInfo<AdviceCase>& info) { return info.param.name; });

class HeldNames : public PacedRecorderFixture {
protected:
    HeldNames() { batch = 20000; }
    // Records protocol `id` into the folder until its file holds more than `bytes`; then the
    // disk keeps `room` bytes, the folder goes, and the protocol ends: the recording is held.
    void recordUntilHeld(uint16_t id, qint64 bytes, qint64 room) {
        const int ends = endsSeen();
        const QStringList before = files();
        startOnly(id, gapFree(true));
        producer().source.push({header(id)});
        ASSERT_TRUE(feedUntil([&] {
            const QStringList now = files();
            return now.size() > before.size() && QFileInfo(QDir(folder).filePath(now.last())).size() > bytes;
        })) << "no samples reached the file";
        ASSERT_NO_FATAL_FAILURE(awaitTaken());
        // Full first: a look at the file while the disk fills would find it room elsewhere. (A
        // filler of before goes first: filling measures the room before it truncates the file.)
        QFile::remove(mountPoint + QStringLiteral("/filler"));
        ASSERT_NO_FATAL_FAILURE(disk.fill(room));
        ASSERT_TRUE(QDir(folder).removeRecursively());
        producer().source.push({tail(id)});
        ASSERT_TRUE(waitUntil([&] { return endsSeen() > ends; })) << "the run never ended";
    }
    QStringList notesWith(const QString& part) const {
        QStringList found;
        for (const QList<QVariant>& args : *notes) {
            if (args.at(0).toString().contains(part)) {
                found << args.at(0).toString();
            }
        }
        return found;
    }

    QString mountPoint;
    TmpfsMount disk;
    HomeAndHeld restored;
    std::unique_ptr<QSignalSpy> notes;
};

// The folder removed twice, and made again in between: the recording made in it meanwhile
// does not take the name of the held one, so the box and the labbook tell the two apart, and
// each is written under its own name once room comes back.
TEST_F(HeldNames, NoTwoRecordingsOfARunShareAName) {
    mountPoint = dir.filePath(QStringLiteral("disk"));
    const QString why = disk.mount(mountPoint, "size=8m");
    if (!why.isEmpty()) {
        GTEST_SKIP() << why.toStdString();
    }
    folder = mountPoint + QStringLiteral("/rec");
    qputenv("HOME", QFile::encodeName(mountPoint + QStringLiteral("/home")));
    notes = std::make_unique<QSignalSpy>(recorder.get(), &DataWriterConsumer::recordingNote);
    std::function<void()> tryAgain;
    recorder->setRetrySink([&](const QString& text, const std::function<void()>& again) {
        warnings.push_back(text);
        tryAgain = again;
    });

    // More than the room left, which still takes the start of the next recording.
    ASSERT_NO_FATAL_FAILURE(recordUntilHeld(1, 2 << 20, 768 * 1024));
    const qint64 firstFrames = fed;
    ASSERT_NO_FATAL_FAILURE(recordUntilHeld(2, 16384, 0));
    ASSERT_EQ(announcements().size(), 2);
    const QString first = file(announcements().at(0));
    const QString second = file(announcements().at(1));
    EXPECT_NE(first, second) << "two recordings of the run are both " << first.toStdString();

    // The box of the held set names both, each once.
    ASSERT_FALSE(warnings.empty());
    const QString box = warnings.back();
    EXPECT_TRUE(box.startsWith(QStringLiteral("The folders of these recording files were removed")))
        << box.toStdString();
    EXPECT_EQ(box.count(native(first) + QLatin1Char('\n')), 1) << box.toStdString();
    EXPECT_EQ(box.count(native(second) + QLatin1Char('\n')), 1) << box.toStdString();
    const QStringList held = notesWith(QStringLiteral("lost its folder"));
    ASSERT_EQ(held.size(), 2) << held.join('\n').toStdString();
    EXPECT_TRUE(held[0].startsWith(QFileInfo(first).completeBaseName() + QLatin1Char(' ')));
    EXPECT_TRUE(held[1].startsWith(QFileInfo(second).completeBaseName() + QLatin1Char(' ')));

    // Room comes back: each is written under the name the labbook knows it by.
    ASSERT_TRUE(QFile::remove(mountPoint + QStringLiteral("/filler")));
    ASSERT_TRUE(tryAgain != nullptr);
    tryAgain();
    EXPECT_TRUE(HeldRecordings::instance().isEmpty());
    EXPECT_EQ(files(), (QStringList{QFileInfo(first).fileName(), QFileInfo(second).fileName()}));
    const QStringList placed = notesWith(QStringLiteral("is now written into"));
    EXPECT_EQ(placed, (QStringList{QStringLiteral("%1, held since its folder was removed, is now written into %2")
                                       .arg(QFileInfo(first).completeBaseName(), native(first)),
                                   QStringLiteral("%1, held since its folder was removed, is now written into %2")
                                       .arg(QFileInfo(second).completeBaseName(), native(second))}));
    // Each holds its own recording: the first all its frames, the second some of its own.
    EXPECT_EQ(FileBytes(first).section(abf::DataSection).entries, firstFrames * 2);
    const FileBytes later(second);
    EXPECT_GT(later.section(abf::DataSection).entries, 0);
    EXPECT_LE(later.section(abf::DataSection).entries, (fed - firstFrames) * 2);
    EXPECT_EQ(later.i16(later.start(abf::DataSection)), codeAt(firstFrames, 0)) << "not the second recording's start";
}

// The record of the held recordings on a settings disk that refuses writes: what is said of it
// matches what is on disk. Nothing held and nothing recorded: nothing to write, nothing said.
struct RecordCase {
    const char* name;
    // A recording held, its record written, before the disk refuses.
    bool heldBefore;
    // A recording held once the disk refuses.
    bool heldAfter;
    // The one warning about the record, or none.
    const char* said;
};

// The user's settings in `folder`, named as the program's, while the object lives.
class OwnSettings {
public:
    explicit OwnSettings(const QString& folder)
        : organization(QCoreApplication::organizationName()), application(QCoreApplication::applicationName()) {
        // Without an organisation's name the store takes nothing at all.
        QCoreApplication::setOrganizationName(QStringLiteral("Quarnell S.R.L."));
        QCoreApplication::setApplicationName(QStringLiteral("Morvane"));
        const QSettings settings;
        // The settings file sits in the organisation's folder, under the user's settings folder.
        before = QFileInfo(QFileInfo(settings.fileName()).absolutePath()).absolutePath();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    }
    ~OwnSettings() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, before);
        QCoreApplication::setOrganizationName(organization);
        QCoreApplication::setApplicationName(application);
    }
    OwnSettings(const OwnSettings&) = delete;
    OwnSettings& operator=(const OwnSettings&) = delete;

private:
    QString organization;
    QString application;
    QString before;
};

class HeldRecord : public ::testing::TestWithParam<RecordCase> {
protected:
    // A recording whose folder is gone; a try places it, in the folder made again.
    void hold(const QString& name) {
        const QString folder = dir.filePath(name);
        ASSERT_TRUE(QDir().mkpath(folder));
        auto file = std::make_unique<ABF>();
        ASSERT_EQ(file->Open(folder + QStringLiteral("/held_000.abf"), QIODevice::ReadWrite | QIODevice::NewOnly),
                  ABF::Done);
        ASSERT_TRUE(QDir(folder).removeRecursively());
        HeldRecordings::instance().hold(std::move(file), 0, folder + QStringLiteral("/held_000.abf"),
                                        QStringLiteral("no place"), HeldRecordings::EndedWithProtocol,
                                        HeldRecordings::RetrySink(), HeldRecordings::TextSink());
    }

    QTemporaryDir dir;
    HomeAndHeld restored;
};

TEST_P(HeldRecord, WhatIsSaidOfItIsWhatIsOnDisk) {
    const RecordCase c = GetParam();
    ASSERT_TRUE(dir.isValid());
    qputenv("HOME", QFile::encodeName(dir.filePath(QStringLiteral("home"))));
    std::vector<std::string> said;
    // Settings of their own, which no one read before, on a disk of their own.
    const QString settingsHome = dir.filePath(QStringLiteral("config"));
    OwnSettings own(settingsHome);
    {
        TmpfsMount settingsDisk;
        const QString why = settingsDisk.mount(settingsHome, "size=1m");
        if (!why.isEmpty()) {
            GTEST_SKIP() << why.toStdString();
        }
        // The program's start writes its settings.
        QSettings().setValue(QStringLiteral("Info/version"), QStringLiteral("1.2.23"));
        if (c.heldBefore) {
            ASSERT_NO_FATAL_FAILURE(hold(QStringLiteral("before")));
        }
        ASSERT_TRUE(settingsDisk.makeReadOnly().isEmpty());
        // The program changes settings of its own as it ends, which the disk refuses too.
        QSettings().setValue(QStringLiteral("Preprocessing/lsbNoise"), true);
        MessageCatcher<QtWarningMsg> warnings;
        if (c.heldAfter) {
            ASSERT_NO_FATAL_FAILURE(hold(QStringLiteral("after")));
        }
        HeldRecordings::instance().giveUp(HeldRecordings::TextSink());
        EXPECT_TRUE(HeldRecordings::instance().isEmpty());
        for (const std::string& line : warnings.take()) {
            if (QString::fromStdString(line).startsWith(QStringLiteral("The record of the held recordings"))) {
                said.push_back(line);
            }
        }
    }
    // The disk gone, the settings take again what this test left: none for the next.
    HeldRecordings::instance().giveUp(HeldRecordings::TextSink());
    const std::vector<std::string> expected = c.said ? std::vector<std::string>{c.said} : std::vector<std::string>{};
    EXPECT_EQ(said, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeldRecord,
    ::testing::Values(
        RecordCase{"NothingHeld", false, false, nullptr},
        RecordCase{"HeldWhileRefused", false, true,
                   "The record of the held recordings was not written (the settings store could not save it): a run "
                   "killed now could not say at the next start that they were lost"},
        RecordCase{"HeldBeforeTheRefusal", true, false,
                   "The record of the held recordings could not be cleared (the settings store could not save it): "
                   "the next start may say that recordings were lost which this run no longer held"}),
    [](const ::testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

} // namespace heldrecordingstest
