// A recording whose folder is removed while no folder can take it, in the window: the program
// holds it until the window closes. Still without a place then, the last box names the file
// and each folder's reason before the program ends, and no file is left that describes
// samples it does not hold. With room back before the close, the close's last try writes the
// whole recording, which both readers read. The box about a held recording leaves the window
// usable, and the labbook on disk says where each held recording went, or that its samples
// are lost, though its device is disconnected. The disks are small tmpfs mounts: root only.
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include "abftestsupport.h"
#include "labbookfiles.h"
#include "secondhook.h"
#include "timerdisplay.h"
#include "tmpfsmount.h"
#include "windowondisplay.h"

using namespace windowdriver;

namespace {

class HeldRecordingTest : public WindowOnDisplayTest {
protected:
    void SetUp() override {
        WindowOnDisplayTest::SetUp();
        // A held box stays open as a person may leave it: what it blocks, if anything, shows.
        answerer.leaveOpen([](QDialog* dialog) { return offersTryAgain(dialog); });
    }
    void TearDown() override {
        window.reset();
        QCoreApplication::processEvents();
        home.reset();
        disk.reset();
        WindowOnDisplayTest::TearDown();
    }

    bool recordingShown() { return dockButton("Adds a tag to the recorded trace")->isEnabled(); }
    bool sawBoxStarting(const QString& start) const {
        for (const Box& b : boxes) {
            if (b.text.startsWith(start)) {
                return true;
            }
        }
        return false;
    }

    // Records "Holding" into a folder of a small disk, with the home recordings folder on a
    // second one; once samples are written, the folder goes and both disks are full. Returns
    // once the box of the held recording has come.
    void recordUntilHeld() {
        const QString diskPath = scratch.filePath(QStringLiteral("disk"));
        QString why = disk->mount(diskPath, "size=8m");
        if (why.isEmpty()) {
            why = home->mount(recordsettings::defaultRecordPath(), "size=1m");
        }
        if (!why.isEmpty()) {
            GTEST_SKIP() << why.toStdString();
        }
        folder = diskPath + QStringLiteral("/rec");
        file = folder + QStringLiteral("/xvfbrun_000.abf");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_NO_FATAL_FAILURE(home->fill(0));
        QSettings().setValue(QString::fromLatin1(recordsettings::PathKey), folder + QStringLiteral("/"));
        openWindow();
        ASSERT_TRUE(processUntil([this] { return combo()->findText("Dravik Demo") >= 0; }));
        ASSERT_NO_FATAL_FAILURE(connectTo("Dravik Demo"));
        ASSERT_NO_FATAL_FAILURE(start("Holding", "Start and record the selected protocol"));
        ASSERT_TRUE(processUntil([this] { return recordingShown(); })) << "no recording started";
        ASSERT_TRUE(processUntil([this] { return QFileInfo(file).size() > 16384; }, 30000)) << "no samples written";
        ASSERT_NO_FATAL_FAILURE(disk->takeAwayWithNoRoom(folder));
        ASSERT_TRUE(processUntil([this] { return !boxes.empty(); }, 30000)) << "no box";
        EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("The folder of the recording file\n%1\nwas removed")
                                                 .arg(QDir::toNativeSeparators(file))))
            << boxes[0].text.toStdString();
        EXPECT_TRUE(boxes[0].text.endsWith(QStringLiteral("or when you press \"Try again\".")))
            << boxes[0].text.toStdString();
    }

    static bool offersTryAgain(QWidget* box) {
        return qobject_cast<QMessageBox*>(box) != nullptr
               && buttonWithText(box, QStringLiteral("Try again")) != nullptr;
    }
    // The box about held recordings shown now, if any.
    static QMessageBox* heldBox() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && offersTryAgain(top)) {
                return qobject_cast<QMessageBox*>(top);
            }
        }
        return nullptr;
    }
    // A click that goes where a person's goes: through the window system, which holds it back
    // from a window that a modal box blocks.
    static void clickAsAPerson(QWidget* widget) {
        QCoreApplication::processEvents();
        ASSERT_TRUE(reachable(widget));
        QWidget* top = widget->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          widget->mapTo(top, widget->rect().center()));
    }
    // The last note of the labbook on disk, without its time.
    static QString lastLabbookNote() {
        const QStringList lines = labbookLines();
        return lines.isEmpty() ? QString() : lines.last().mid(9);
    }

    // A recording held, stopped and disconnected, no place taking it; then room comes back.
    void heldThenRoomAfterDisconnection() {
        ASSERT_NO_FATAL_FAILURE(recordUntilHeld());
        if (IsSkipped()) {
            return;
        }
        click(dockButton("Stop the protocol currently running"));
        ASSERT_NO_FATAL_FAILURE(disconnect());
        ASSERT_TRUE(filesLeft().isEmpty()) << "placed before the room came back: " << filesLeft().join(", ").toStdString();
        ASSERT_TRUE(QFile::remove(scratch.filePath(QStringLiteral("disk/filler"))));
    }

    // The held recording is the only file, where its folder was; the labbook on disk says so,
    // and its header describes exactly what is on disk.
    void expectWrittenWhereItWas() const {
        ASSERT_EQ(filesLeft().join(", ").toStdString(), file.toStdString());
        EXPECT_EQ(lastLabbookNote().toStdString(),
                  QStringLiteral("xvfbrun_000, held since its folder was removed, is now written into %1")
                      .arg(QDir::toNativeSeparators(file))
                      .toStdString());
        const abftest::FileBytes bytes(file);
        EXPECT_EQ(bytes.d.size(), (bytes.describedEnd() + 511) / 512 * 512) << "bytes beyond what the header describes";
    }

    // The .abf files left in the three places a held recording may go.
    QStringList filesLeft() const {
        return recordings(folder) + recordings(folder + QStringLiteral("_recovered"))
               + recordings(recordsettings::defaultRecordPath());
    }

    QTemporaryDir scratch;
    std::unique_ptr<TmpfsMount> disk = std::make_unique<TmpfsMount>();
    std::unique_ptr<TmpfsMount> home = std::make_unique<TmpfsMount>();
    QString folder;
    QString file;
};

// Still no place when the window closes: the closing ends the recording, and the last box,
// shown while the window is still going, says what is lost and why.
TEST_F(HeldRecordingTest, ClosingWithoutAPlaceSaysTheSamplesAreLost) {
    ASSERT_NO_FATAL_FAILURE(recordUntilHeld());
    if (IsSkipped()) {
        return;
    }
    // Shown, on screen, while the window goes: the program waits for it.
    bool closing = false;
    bool shownWhileClosing = false;
    bool heldBoxUnder = false;
    onBox = [&](QMessageBox* box) {
        if (box->text().startsWith(QStringLiteral("The program ends"))) {
            shownWhileClosing = closing;
            // The final word replaces the box that offered to try again.
            heldBoxUnder = heldBox() != nullptr;
            EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
            snapshot(QStringLiteral("held_recording_lost_at_close"), 300);
        }
    };
    const std::size_t before = boxes.size();
    closing = true;
    window->close();
    window.reset();
    closing = false;
    QCoreApplication::processEvents();

    ASSERT_GT(boxes.size(), before);
    const QString last = boxes.back().text;
    const QString full = QStringLiteral(": No space left on device");
    const QString homeFolder = QDir::cleanPath(qEnvironmentVariable("HOME") + QStringLiteral("/Morvane/Recordings"));
    EXPECT_EQ(last.toStdString(), QStringLiteral("The program ends, and no folder could hold these recordings, whose folders were "
                                   "removed while they were recorded:\n\n%1\n%2%4\n%3%4\n%2_recovered%4\n\nTheir "
                                   "samples are lost; none could be copied.")
                        .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(folder),
                             QDir::toNativeSeparators(homeFolder), full)
                                      .toStdString());
    EXPECT_TRUE(shownWhileClosing) << "no box said so while the window closed";
    EXPECT_FALSE(heldBoxUnder) << "a box still offering \"Try again\" was left under the final one";
    EXPECT_TRUE(filesLeft().isEmpty()) << filesLeft().join(", ").toStdString();
    // The labbook's last word on it: lost, for the reasons the box gave.
    EXPECT_EQ(lastLabbookNote().toStdString(),
              QStringLiteral("xvfbrun_000, held since its folder was removed, could not be written anywhere before "
                             "the program ended (%1%4; %3%4; %2_recovered%4); its samples are lost")
                  .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(folder),
                       QDir::toNativeSeparators(homeFolder), full)
                  .toStdString());
}

// Room comes back after the disconnection's try: the close's last try writes the whole
// recording where its folder was, and the last box says where.
TEST_F(HeldRecordingTest, RoomBackBeforeClosingWritesTheWholeRecording) {
    ASSERT_NO_FATAL_FAILURE(heldThenRoomAfterDisconnection());
    if (IsSkipped()) {
        return;
    }
    window->close();
    window.reset();
    QCoreApplication::processEvents();

    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text.toStdString(),
              QStringLiteral("The recording\n%1\nthat no folder could hold is now written into\n%1")
                  .arg(QDir::toNativeSeparators(file))
                  .toStdString());
    // Its device session long gone, the labbook on disk still says where it went.
    ASSERT_NO_FATAL_FAILURE(expectWrittenWhereItWas());

    // Both readers read every sample of it.
    const abftest::FileBytes bytes(file);
    const qint64 samples = bytes.section(abf::DataSection).entries;
    EXPECT_GE(samples * 2, 16384 - 4096) << "fewer samples than were written before the folder went";
    QDir().mkpath(scratch.filePath(QStringLiteral("copy")));
    const QString copy = scratch.filePath(QStringLiteral("copy/held.abf"));
    ASSERT_TRUE(QFile::copy(file, copy));
    for (const char* reader : {"stfio", "neo"}) {
        SCOPED_TRACE(reader);
        EXPECT_EQ(readRecording(reader, copy).frames(), samples / 2);
    }
}

// "Try again" pressed after the disconnection, with room back: the recording is written where
// its folder was, and the labbook on disk says so, though no labbook dock is left to hear it.
TEST_F(HeldRecordingTest, TryAgainAfterDisconnectionIsNotedInTheLabbook) {
    ASSERT_NO_FATAL_FAILURE(heldThenRoomAfterDisconnection());
    if (IsSkipped()) {
        return;
    }
    ASSERT_TRUE(processUntil([] { return heldBox() != nullptr; })) << "no box offers \"Try again\"";
    click(buttonWithText(heldBox(), QStringLiteral("Try again")));
    ASSERT_TRUE(processUntil([this] { return !filesLeft().isEmpty(); })) << "not written after \"Try again\"";

    ASSERT_NO_FATAL_FAILURE(expectWrittenWhereItWas());
    EXPECT_GT(abftest::FileBytes(file).section(abf::DataSection).entries, 0);
}

// The held box comes again at the next recording's start, into a folder with room: it leaves
// the window usable, and Stop, clicked as a person clicks, stops that recording.
TEST_F(HeldRecordingTest, HeldBoxAtARecordingsStartLeavesStopUsable) {
    ASSERT_NO_FATAL_FAILURE(recordUntilHeld());
    if (IsSkipped()) {
        return;
    }
    click(dockButton("Stop the protocol currently running"));
    ASSERT_TRUE(processUntil([this] { return !recordingShown(); })) << "the first recording did not stop";
    const QString other = scratch.filePath(QStringLiteral("other"));
    QSettings().setValue(QString::fromLatin1(recordsettings::PathKey), other + QStringLiteral("/"));
    ASSERT_NO_FATAL_FAILURE(disconnect());
    ASSERT_NO_FATAL_FAILURE(connectTo("Dravik Demo"));
    const std::size_t before = boxes.size();
    ASSERT_NO_FATAL_FAILURE(start("Holding", "Start and record the selected protocol"));
    ASSERT_TRUE(processUntil([&] { return boxes.size() > before && heldBox() != nullptr; }, 30000))
        << "no held box at the recording's start";
    ASSERT_TRUE(processUntil([this] { return recordingShown(); })) << "the second recording did not start";
    ASSERT_TRUE(processUntil([&] { return QFileInfo(other + QStringLiteral("/xvfbrun_000.abf")).size() > 4096; }, 30000))
        << "no samples in the second recording";
    snapshot(QStringLiteral("held_box_at_recording_start"), 300);

    ASSERT_NO_FATAL_FAILURE(clickAsAPerson(dockButton("Stop the protocol currently running")));
    EXPECT_TRUE(processUntil([this] { return !recordingShown(); }, 5000)) << "Stop did not stop the recording";
    EXPECT_NE(heldBox(), nullptr) << "the held box went with the recording";
}

// The folder goes in the middle of "Holding": the recording stops at once, and the box and
// the labbook say so, and that the protocol goes on unrecorded with the samples held, no file
// having them; as the window and the disks show.
TEST_F(HeldRecordingTest, HeldBoxSaysTheRecordingStoppedAndTheProtocolGoesOn) {
    onBox = [](QMessageBox* box) {
        if (box->text().startsWith(QStringLiteral("The folder of the recording file"))) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
            snapshot(QStringLiteral("held_recording_protocol_goes_on"), 300);
        }
    };
    ASSERT_NO_FATAL_FAILURE(recordUntilHeld());
    if (IsSkipped()) {
        return;
    }
    ASSERT_EQ(boxes.size(), 1u);
    const QStringList paragraphs = boxes[0].text.split(QStringLiteral("\n\n"));
    ASSERT_EQ(paragraphs.size(), 2) << boxes[0].text.toStdString();
    EXPECT_TRUE(paragraphs[1].startsWith(QStringLiteral("Recording stopped; the protocol goes on without recording. "
                                                        "The program holds the samples recorded so far; no file has "
                                                        "them yet.")))
        << paragraphs[1].toStdString();
    // The labbook's file, as written.
    QString lastNote;
    EXPECT_TRUE(processUntil([&lastNote] {
        lastNote = labbookLines().value(labbookLines().size() - 1);
        return lastNote.contains(QStringLiteral("lost its folder"));
    })) << "no labbook line on the held recording: " << lastNote.toStdString();
    EXPECT_TRUE(lastNote.contains(QStringLiteral(" xvfbrun_000 lost its folder and no folder can hold it now (")))
        << lastNote.toStdString();
    EXPECT_TRUE(lastNote.endsWith(QStringLiteral("; recording stopped, the protocol goes on without recording; the "
                                                 "program holds the recording and tries again")))
        << lastNote.toStdString();

    // As said: the protocol runs on, Stop stops it, the recording and its clock have stopped,
    // and no file holds the samples.
    EXPECT_TRUE(runGoesOn()) << "the protocol stopped";
    EXPECT_TRUE(dockButton("Stop the protocol currently running")->isEnabled());
    EXPECT_FALSE(recordingShown());
    auto* clock = protocolDock()->getRunTimer()->findChild<QTimer*>();
    ASSERT_NE(clock, nullptr);
    EXPECT_FALSE(clock->isActive()) << "the recording's clock runs on";
    EXPECT_TRUE(filesLeft().isEmpty()) << filesLeft().join(", ").toStdString();
}

} // namespace
