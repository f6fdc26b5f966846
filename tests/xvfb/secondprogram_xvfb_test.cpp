// Two programs on one home folder: the second says that the first runs and ends, however it
// ends, leaving every file and folder of the home as the first keeps it, its labbook too; a
// program killed leaves a lock that the next start takes over, or, where that lock cannot be
// removed, starts without writing the settings.
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>

#include <cerrno>
#include <cstring>
#include <map>

#include "appversion.h"
#include "bindmount.h"
#include "mainwindowfixture.h"

namespace {

// What a file or folder is: its bytes (files) and its modification time to the nanosecond.
struct Entry {
    QByteArray bytes;
    long long mtimeNs = 0;
    bool operator==(const Entry& other) const { return bytes == other.bytes && mtimeNs == other.mtimeNs; }
};

std::map<QString, Entry> treeOf(const QString& root) {
    std::map<QString, Entry> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QStringList paths{root};
    while (it.hasNext()) {
        paths << it.next();
    }
    for (const QString& path : paths) {
        struct stat st {};
        Entry entry;
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0) {
            entry.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
        }
        QFile file(path);
        if (S_ISREG(st.st_mode) && file.open(QIODevice::ReadOnly)) {
            entry.bytes = file.readAll();
        }
        tree[QDir(root).relativeFilePath(path)] = entry;
    }
    return tree;
}

QStringList differences(const std::map<QString, Entry>& before, const std::map<QString, Entry>& after) {
    QStringList out;
    for (const auto& [path, entry] : before) {
        const auto found = after.find(path);
        if (found == after.end()) {
            out << "removed " + path;
        } else if (!(found->second == entry)) {
            out << "changed " + path;
        }
    }
    for (const auto& [path, entry] : after) {
        if (before.count(path) == 0) {
            out << "added " + path;
        }
    }
    return out;
}

class SecondProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (QString::fromUtf8(MORVANE_PROGRAM).isEmpty()) {
            GTEST_SKIP() << "the program itself is not built here";
        }
        ASSERT_TRUE(home.isValid());
        // As a person who has started this version before: no release notes in the way.
        const QString folder = home.filePath(".config/Quarnell S.R.L.");
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile settings(folder + "/Morvane.conf");
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[Notifications]\n" + AppVersion::versionText().toUtf8() + "\\releaseNotes=false\n");
    }
    void TearDown() override {
        for (QProcess* program : {&first, &second}) {
            if (program->state() != QProcess::NotRunning) {
                program->kill();
                program->waitForFinished();
            }
        }
    }

    // The program as a person starts it, in the test's home; with `quitWhenShown` its window,
    // or its box, closes as soon as it shows.
    void start(QProcess& program, bool quitWhenShown) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
        if (quitWhenShown) {
            env.insert("MORVANE_QUIT_WHEN_SHOWN", "1");
        } else {
            env.remove("MORVANE_QUIT_WHEN_SHOWN");
        }
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(MORVANE_PROGRAM), QStringList());
        ASSERT_TRUE(program.waitForStarted());
    }
    // The first program is up once it made its working folders: it then only shows its window.
    void startFirstAndWait() {
        ASSERT_NO_FATAL_FAILURE(start(first, false));
        const bool up = processUntil(
            [this] {
                return QDir(home.filePath("Morvane/Analysis")).exists() || first.state() == QProcess::NotRunning;
            },
            120000);
        ASSERT_TRUE(up && first.state() == QProcess::Running) << first.readAll().toStdString();
    }
    QString runToEnd(QProcess& program) {
        EXPECT_TRUE(program.waitForFinished(120000));
        return QString::fromUtf8(program.readAll());
    }

    QTemporaryDir home;
    QProcess first;
    QProcess second;
};

// How the refused second start ends: its box closed, or SIGTERM while the box shows, as a
// shutdown sends it to every process.
enum class SecondEnd { BoxClosed, Sigterm };

class RefusedStart : public SecondProgram, public ::testing::WithParamInterface<SecondEnd> {};

TEST_P(RefusedStart, SaysTheFirstRunsAndEndsWithoutTouchingAFile) {
    // The labbook the first program continues once connected.
    const QString labbook = home.filePath("Morvane/Labbooks/labbook_2021_03_05.txt");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(labbook).absolutePath()));
    QFile notes(labbook);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    ASSERT_EQ(notes.write("10:11:12 cell 1\n"), 16);
    notes.close();
    ASSERT_NO_FATAL_FAILURE(startFirstAndWait());
    const auto before = treeOf(home.path());
    ASSERT_GT(before.count("Morvane/Protocols"), 0u);

    const bool signalled = GetParam() == SecondEnd::Sigterm;
    ASSERT_NO_FATAL_FAILURE(start(second, !signalled));
    const QString refused = "Morvane is already running (process id " + QString::number(first.processId()) + ")";
    if (signalled) {
        // Said just before its box, once it takes signals through its ending.
        QByteArray early;
        ASSERT_TRUE(processUntil(
            [&] {
                early += second.readAll();
                return early.contains(refused.toUtf8()) || second.state() == QProcess::NotRunning;
            },
            120000));
        ASSERT_EQ(second.state(), QProcess::Running) << early.toStdString();
        ASSERT_EQ(::kill(pid_t(second.processId()), SIGTERM), 0) << std::strerror(errno);
        const QString said = QString::fromUtf8(early) + runToEnd(second);
        EXPECT_TRUE(said.contains("The program ends on SIGTERM, as when its window is closed; boxes that would wait "
                                  "are written here\n"))
            << said.toStdString();
        EXPECT_TRUE(said.contains("Not shown, the program ending on SIGTERM: \"Morvane\"\n" + refused))
            << said.toStdString();
        EXPECT_FALSE(said.contains("labbook")) << said.toStdString();
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit) << said.toStdString();
    } else {
        const QString said = runToEnd(second);
        EXPECT_TRUE(said.contains(refused)) << said.toStdString();
        EXPECT_TRUE(said.contains("Box shown")) << said.toStdString();
        EXPECT_FALSE(said.contains("Main window shown")) << said.toStdString();
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 1) << said.toStdString();
    }
    const QStringList touched = differences(before, treeOf(home.path()));
    EXPECT_TRUE(touched.isEmpty()) << touched.join('\n').toStdString();
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    EXPECT_EQ(notes.readAll(), "10:11:12 cell 1\n");
    EXPECT_EQ(first.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Ends, RefusedStart, ::testing::Values(SecondEnd::BoxClosed, SecondEnd::Sigterm),
                         [](const ::testing::TestParamInfo<SecondEnd>& info) {
                             return std::string(info.param == SecondEnd::Sigterm ? "Sigterm" : "BoxClosed");
                         });

TEST_F(SecondProgram, TakesOverTheLockOfAKilledProgram) {
    ASSERT_NO_FATAL_FAILURE(startFirstAndWait());
    const QString lock = home.filePath(".config/Quarnell S.R.L./Morvane.lock");
    EXPECT_TRUE(QFile::exists(lock));
    first.kill();
    ASSERT_TRUE(first.waitForFinished());
    ASSERT_TRUE(QFile::exists(lock)) << "a killed program cleans nothing up";

    ASSERT_NO_FATAL_FAILURE(start(second, true));
    const QString said = runToEnd(second);
    EXPECT_EQ(second.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains("Main window shown")) << said.toStdString();
    EXPECT_FALSE(said.contains("already running")) << said.toStdString();
    EXPECT_FALSE(QFile::exists(lock)) << "released when the program ended";
}

// A lock file cut short (a power loss right after a start made it) names no program: once it
// is older than a start takes to write one, it is taken over too.
TEST_F(SecondProgram, TakesOverAnOldLockFileThatNamesNoProgram) {
    const QString lock = home.filePath(".config/Quarnell S.R.L./Morvane.lock");
    QFile empty(lock);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    ASSERT_TRUE(empty.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    empty.close();

    ASSERT_NO_FATAL_FAILURE(start(second, true));
    const QString said = runToEnd(second);
    EXPECT_EQ(second.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains("Main window shown")) << said.toStdString();
    EXPECT_FALSE(QFile::exists(lock));
}

// A lock that no running program holds and that cannot be removed: the program starts, says
// once that the settings will not be kept and why, and writes none of them.
enum class Leftover { ReadOnlyFolder, UnremovableLock, FolderNamedLikeTheLock };

struct LeftoverCase {
    const char* name;
    Leftover leftover;
    int error; // what the system answers to the lock's removal
};

class LeftLock : public SecondProgram, public ::testing::WithParamInterface<LeftoverCase> {
protected:
    QString settingsFolder() const { return home.filePath(".config/Quarnell S.R.L."); }

    BindMount bound;
};

TEST_P(LeftLock, StartsWithoutWritingTheSettingsAndSaysSoOnce) {
    const QString lock = settingsFolder() + "/Morvane.lock";
    if (GetParam().leftover == Leftover::FolderNamedLikeTheLock) {
        ASSERT_TRUE(QDir().mkpath(lock));
    } else {
        ASSERT_NO_FATAL_FAILURE(startFirstAndWait());
        first.kill();
        ASSERT_TRUE(first.waitForFinished());
        ASSERT_TRUE(QFile::exists(lock)) << "a killed program cleans nothing up";
        const bool folder = GetParam().leftover == Leftover::ReadOnlyFolder;
        const QString why = bound.mount(folder ? settingsFolder() : lock, folder);
        if (!why.isEmpty()) {
            GTEST_SKIP() << "a lock that cannot be removed not tested: " << why.toStdString();
        }
    }
    const auto before = treeOf(settingsFolder());

    ASSERT_NO_FATAL_FAILURE(start(second, true));
    const QString said = runToEnd(second);
    EXPECT_EQ(second.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains("Main window shown")) << said.toStdString();
    EXPECT_FALSE(said.contains("already running")) << said.toStdString();
    const QString told = "Box shown: Settings changed during this run will not be kept.\n\nThe settings file\n" +
                         settingsFolder() + "/Morvane.conf\ncannot be written: its lock file " + lock +
                         ", which no running Morvane holds, cannot be removed: " +
                         QString::fromLocal8Bit(std::strerror(GetParam().error)) + ".;";
    EXPECT_TRUE(said.contains(told)) << said.toStdString();
    EXPECT_EQ(said.count("will not be kept"), 1) << said.toStdString();
    const QStringList touched = differences(before, treeOf(settingsFolder()));
    EXPECT_TRUE(touched.isEmpty()) << touched.join('\n').toStdString() << "\n" << said.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeftLock,
    ::testing::Values(LeftoverCase{"ReadOnlyFolder", Leftover::ReadOnlyFolder, EROFS},
                      LeftoverCase{"UnremovableLock", Leftover::UnremovableLock, EBUSY},
                      LeftoverCase{"FolderNamedLikeTheLock", Leftover::FolderNamedLikeTheLock, EISDIR}),
    [](const ::testing::TestParamInfo<LeftoverCase>& info) { return std::string(info.param.name); });

} // namespace
