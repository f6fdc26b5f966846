// A recording held with no room anywhere, its box with OK and "Try again" on screen beside a
// floating analysis view, and the window closed through the window manager, as Alt+F4 closes
// it, several times in a row, the program started anew each time: each time the close runs the
// last try at once, without anybody answering the held box; the labbook says the samples are
// lost, and the final box stands alone, the held box and the view gone. The disks are small
// tmpfs mounts: root only.
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <unistd.h>

#include "enddriver.h"
#include "ownxserver.h"
#include "tmpfsmount.h"
#include "windowmanagers.h"

// Named: the unity build shares one unit with the other window tests.
namespace heldrecordingclose {

using namespace programend;

// Everything one program's run needs of its own; the child goes first, the disks last.
struct OneRun {
    QTemporaryDir scratch;
    TmpfsMount disk;
    TmpfsMount homeDisk;
    OwnXServer xserver;
    WindowManagers managers;
    EndDriver driver;
    QString home;
    QString folder;
    QString display;
};

// Brings a fresh program to its held box under a window manager.
void holdUnderAWindowManager(OneRun& r) {
    ASSERT_TRUE(r.scratch.isValid());
    r.home = r.scratch.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(r.home));
    // The recording's folder on a small disk; the home folder's recordings, where a held
    // recording may go too, on a full one.
    const QString diskPath = r.scratch.filePath(QStringLiteral("disk"));
    QString why = r.disk.mount(diskPath, "size=8m");
    if (why.isEmpty()) {
        why = r.homeDisk.mount(r.home + QStringLiteral("/Morvane/Recordings"), "size=1m");
    }
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    ASSERT_NO_FATAL_FAILURE(r.homeDisk.fill(0));
    r.folder = diskPath + QStringLiteral("/rec");
    ASSERT_TRUE(QDir().mkpath(r.folder));
    r.display = r.xserver.start(why, StepMs);
    ASSERT_FALSE(r.display.isEmpty()) << why.toStdString();
    why = r.managers.start(r.display, 1);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();

    ASSERT_NO_FATAL_FAILURE(r.driver.start(Case::HeldNoRoom, "WindowManagerClose", r.home, r.folder, r.display));
    ASSERT_NO_FATAL_FAILURE(r.driver.await(Written));
    ASSERT_TRUE(QDir(r.folder).removeRecursively());
    ASSERT_NO_FATAL_FAILURE(r.disk.fill(0));
    r.driver.tell(Go);
    // Said once the held box is on screen.
    ASSERT_NO_FATAL_FAILURE(r.driver.await(Ready));
}

// The labbook's word that the held recording's samples are lost: after the line that says it
// is held, one that names it and says so.
bool labbookSaysLost(const QString& home) {
    const QStringList lines = labbookIn(home);
    int held = -1;
    for (int i = 0; i < lines.size(); i++) {
        held = lines[i].contains(QStringLiteral("holds the recording")) ? i : held;
    }
    const QStringList after = lines.mid(held + 1);
    return held >= 0 && !after.filter(programend::RecordName + QStringLiteral("_000")).filter(QStringLiteral("lost")).isEmpty();
}

// The window manager closes the window; asked again while the request has not reached the
// window, as a person presses Alt+F4 again when nothing happens.
void closeThroughTheWindowManager(OneRun& r) {
    bool ok = false;
    const quint32 id = r.driver.lineStarting(WindowId).toUInt(&ok);
    ASSERT_TRUE(ok) << "the driver never said its window: " << r.driver.out.toStdString();
    QElapsedTimer asked;
    const bool arrived = processUntil(
        [&] {
            if (!asked.isValid() || asked.elapsed() > 5000) {
                const QString why = WindowManagers::askToClose(r.display, id);
                EXPECT_TRUE(why.isEmpty()) << why.toStdString();
                asked.start();
            }
            return r.driver.said(CloseArrived) || r.driver.child.state() == QProcess::NotRunning;
        },
        StepMs);
    ASSERT_TRUE(arrived && r.driver.said(CloseArrived))
        << "the window never got the window manager's close:\n" << r.driver.out.toStdString();
}

TEST(HeldRecordingClosedByTheWindowManager, EveryCloseRunsTheLastTryAtOnceAndTheFinalBoxStandsAlone) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a small tmpfs needs root";
    }
    if (WindowManagers::program().isEmpty()) {
        GTEST_SKIP() << "openbox is not installed (scripts/setup.sh installs it)";
    }
    // What the held box waited for, in the runs that waited, was a person's answer: never given.
    constexpr int LastTryMs = 60000;
    for (int round = 1; round <= 3; round++) {
        SCOPED_TRACE(testing::Message() << "run " << round);
        OneRun r;
        ASSERT_NO_FATAL_FAILURE(holdUnderAWindowManager(r));
        if (HasFailure()) {
            return;
        }
        const int endAt = r.driver.out.size();
        ASSERT_NO_FATAL_FAILURE(closeThroughTheWindowManager(r));
        QElapsedTimer sinceClose;
        sinceClose.start();
        const bool lost = processUntil([&] { return labbookSaysLost(r.home); }, LastTryMs);
        ASSERT_TRUE(lost) << "no last try within " << LastTryMs / 1000
                          << " s of the close, the held box unanswered; the labbook:\n"
                          << labbookIn(r.home).join('\n').toStdString() << "\nthe driver since the close:\n"
                          << r.driver.out.mid(endAt).toStdString();
        RecordProperty("lastTryMs" + std::to_string(round), int(sinceClose.elapsed()));
        // The final box, answered by the driver as a person would, ends the program.
        ASSERT_TRUE(r.driver.awaitEnd()) << "the program did not end after its final box:\n"
                                         << r.driver.out.mid(endAt).toStdString();
        ASSERT_TRUE(r.driver.saidStarting(Ended)) << r.driver.out.mid(endAt).toStdString();
        EXPECT_EQ(r.driver.child.exitCode(), 0);

        // The last box shown is the final word, and nothing else was on screen with it.
        QByteArray lastBox;
        QByteArray beside = "(no line)";
        for (const QByteArray& line : r.driver.lines(endAt)) {
            if (line.startsWith(Box)) {
                lastBox = line.mid(int(std::strlen(Box)));
            } else if (line.startsWith(Beside)) {
                beside = line.mid(int(std::strlen(Beside)));
            }
        }
        EXPECT_TRUE(lastBox.startsWith("The program ends")) << "the last box: " << lastBox.toStdString();
        EXPECT_TRUE(lastBox.contains("Their samples are lost")) << lastBox.toStdString();
        EXPECT_TRUE(beside.isEmpty()) << "on screen with the final box: " << beside.toStdString();
        EXPECT_TRUE(r.driver.boxesFrom(endAt).filter(QStringLiteral("Try again")).isEmpty())
            << "a box offering \"Try again\" came again after the close:\n"
            << r.driver.out.mid(endAt).toStdString();
    }
}

} // namespace heldrecordingclose
