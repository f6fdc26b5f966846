// A recording held with no room anywhere, its box with OK and "Try again" on screen beside a
// floating analysis view, and the window closed through the window manager, as Alt+F4 closes
// it, several times in a row, the program started anew each time: each time the close runs the
// last try at once, without anybody answering the held box; the labbook says the samples are
// lost, and the final box stands alone, the held box and the view gone. The disks are small
// tmpfs mounts: root only.
#include <QElapsedTimer>

#include "programendrun.h"
#include "windowmanagers.h"

// Named: the unity build shares one unit with the other window tests.
namespace heldrecordingclose {

using namespace programend;

class HeldRecordingClosedByTheWindowManager : public DriverRunTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        prepareCase(Case::HeldNoRoom);
        if (!IsSkipped() && WindowManagers::program().isEmpty()) {
            GTEST_SKIP() << "openbox is not installed (scripts/setup.sh installs it)";
        }
    }

    // Brings a fresh program to its held box under a window manager.
    void holdUnderAWindowManager() {
        ASSERT_FALSE(startDisplay().isEmpty());
        const QString why = managers.start(display, 1);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        ASSERT_NO_FATAL_FAILURE(startDriver(Case::HeldNoRoom, "WindowManagerClose", true));
        ASSERT_NO_FATAL_FAILURE(await(Written));
        ASSERT_NO_FATAL_FAILURE(takeTheFolderAway());
        // Said once the held box is on screen.
        ASSERT_NO_FATAL_FAILURE(await(Ready));
    }

    // The labbook's word that the held recording's samples are lost: after the line that says it
    // is held, one that names it and says so.
    bool labbookSaysLost() const {
        return !labbook().filter(QStringLiteral("holds the recording")).isEmpty() &&
               !labbookAfter(QStringLiteral("holds the recording"))
                    .filter(programend::RecordName + QStringLiteral("_000"))
                    .filter(QStringLiteral("lost"))
                    .isEmpty();
    }

    // The window manager closes the window; asked again while the request has not reached the
    // window, as a person presses Alt+F4 again when nothing happens.
    void closeThroughTheWindowManager() {
        bool ok = false;
        const quint32 id = lineStarting(WindowId).toUInt(&ok);
        ASSERT_TRUE(ok) << "the driver never said its window: " << out.toStdString();
        QElapsedTimer asked;
        const bool arrived = processUntil(
            [&] {
                if (!asked.isValid() || asked.elapsed() > 5000) {
                    const QString why = WindowManagers::askToClose(display, id);
                    EXPECT_TRUE(why.isEmpty()) << why.toStdString();
                    asked.start();
                }
                return said(CloseArrived) || child.state() == QProcess::NotRunning;
            },
            StepMs);
        ASSERT_TRUE(arrived && said(CloseArrived)) << "the window never got the window manager's close:\n"
                                                   << out.toStdString();
    }

    WindowManagers managers;
};

TEST_P(HeldRecordingClosedByTheWindowManager, TheCloseRunsTheLastTryAtOnceAndTheFinalBoxStandsAlone) {
    // What the held box waited for, in the runs that waited, was a person's answer: never given.
    constexpr int LastTryMs = 60000;
    ASSERT_NO_FATAL_FAILURE(holdUnderAWindowManager());
    const int endAt = out.size();
    ASSERT_NO_FATAL_FAILURE(closeThroughTheWindowManager());
    QElapsedTimer sinceClose;
    sinceClose.start();
    ASSERT_TRUE(processUntil([&] { return labbookSaysLost(); }, LastTryMs))
        << "no last try within " << LastTryMs / 1000 << " s of the close, the held box unanswered; the labbook:\n"
        << labbook().join('\n').toStdString() << "\nthe driver since the close:\n"
        << out.mid(endAt).toStdString();
    RecordProperty("lastTryMs", int(sinceClose.elapsed()));
    // The final box, answered by the driver as a person would, ends the program.
    ASSERT_NO_FATAL_FAILURE(awaitEnd(EndMs, "the window manager's close", endAt));
    EXPECT_EQ(child.exitCode(), 0);

    // The last box shown is the final word, and nothing else was on screen with it.
    QByteArray lastBox;
    QByteArray beside = "(no line)";
    for (const QByteArray& line : lines(endAt)) {
        if (line.startsWith(Box)) {
            lastBox = line.mid(int(std::strlen(Box)));
        } else if (line.startsWith(Beside)) {
            beside = line.mid(int(std::strlen(Beside)));
        }
    }
    EXPECT_TRUE(lastBox.startsWith("The program ends")) << "the last box: " << lastBox.toStdString();
    EXPECT_TRUE(lastBox.contains("Their samples are lost")) << lastBox.toStdString();
    EXPECT_TRUE(beside.isEmpty()) << "on screen with the final box: " << beside.toStdString();
    EXPECT_TRUE(boxesFrom(endAt).filter(QStringLiteral("Try again")).isEmpty())
        << "a box offering \"Try again\" came again after the close:\n"
        << out.mid(endAt).toStdString();
}

// Several closes in a row, each a program of its own: the wait it mends came in two runs of three.
INSTANTIATE_TEST_SUITE_P(Runs, HeldRecordingClosedByTheWindowManager, ::testing::Range(1, 4));

} // namespace heldrecordingclose
