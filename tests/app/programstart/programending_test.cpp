// The program ended from outside, as main runs it: SIGTERM, SIGINT, SIGHUP, SIGQUIT and the
// desktop session's end end it as the window's close does, whether a box waits at the start, in
// the event loop or at the end, and a second signal during the ending lets it finish. No box
// waits for a person then: its text goes to standard output and the labbook. Nothing starts once
// it ends: a signal over the first record's dialog leaves no recording. A held recording lost to
// kill -9 is told at the next
// start. Each test starts the program as main does, one test to a process (shards).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "abf.h"
#include "abfdatawriterconsumer.h"
#include "appversion.h"
#include "endingrun.h"
#include "heldrecordings.h"
#include "labbook.h"
#include "mainwindow.h"
#include "mainwindowaccess.h"
#include "mainwindowfixture.h"
#include "programrun.h"
#include "protocolhome.h"
#include "protocollist.h"
#include "tmpfsmount.h"

// Named: the unity build may share a unit with the other start tests.
namespace programendingtest {

// --- a signal, with or without a box waiting ---

enum Moment_t { WhileTheStartsBoxWaits, WhileABoxWaitsInTheLoop, WithNoBox };

struct SignalCase {
    const char* name;
    int signal;
    Moment_t moment;
    // The box's title and the start of its text, as standard output gives it.
    const char* title;
    const char* text;
};

class SignalEnding : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalEnding, EndsAsTheWindowsCloseAndNoBoxWaits) {
    const SignalCase c = GetParam();
    const QString why = QString::fromLatin1(c.signal == SIGTERM  ? "SIGTERM"
                                            : c.signal == SIGINT ? "SIGINT"
                                            : c.signal == SIGHUP ? "SIGHUP"
                                            : c.signal == SIGQUIT ? "SIGQUIT"
                                                                 : "the desktop session's end");
    Home home(c.moment == WhileTheStartsBoxWaits);
    StdoutCapture out;
    int code = -1;
    {
        Program program;
        bool asked = false;
        program.step = [&] {
            if (program.sent) {
                return;
            }
            QWidget* box = QApplication::activeModalWidget();
            switch (c.moment) {
            case WhileTheStartsBoxWaits:
                if (box != nullptr && box->isVisible()) {
                    program.send(c.signal);
                }
                break;
            case WhileABoxWaitsInTheLoop:
                if (!asked && program.window) {
                    asked = true;
                    QTimer::singleShot(0, program.window.data(), [&program] { program.window->onAbout(); });
                } else if (box != nullptr && box->isVisible()) {
                    program.send(c.signal);
                }
                break;
            case WithNoBox:
                if (program.window && program.window->isVisible()) {
                    program.send(c.signal);
                }
                break;
            }
        };
        program.open();
        code = program.exec();
        ASSERT_TRUE(program.sent) << "no box to send the signal over";
        EXPECT_FALSE(program.endedLate) << "the program did not end within a minute of " << why.toStdString();
        EXPECT_TRUE(program.waited.isEmpty()) << program.waited.join("; ").toStdString();
    }
    const QString output = out.text();
    EXPECT_EQ(code, c.signal != 0 ? 128 + c.signal : 0);
    // The window's ending ran: it writes the LSB noise setting, which the start only reads.
    EXPECT_TRUE(home.settings().contains("lsbNoise=false")) << home.settings().toStdString();
    const QString labbook = home.labbooks();
    EXPECT_TRUE(labbook.contains(EndsOn.arg(why))) << labbook.toStdString();
    EXPECT_TRUE(output.contains(EndsOn.arg(why))) << output.toStdString();
    if (c.title != nullptr) {
        const QString said = QStringLiteral("Not shown, the program ending on %1: \"%2\"").arg(why, c.title);
        EXPECT_TRUE(output.contains(said + "\n" + c.text)) << output.toStdString();
        EXPECT_TRUE(labbook.contains(said + ": " + c.text)) << labbook.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SignalEnding,
    ::testing::Values(SignalCase{"TermDuringTheReleaseNotes", SIGTERM, WhileTheStartsBoxWaits, "Release notes",
                                 "Morvane version 1.2.23 release notes"},
                      SignalCase{"IntDuringTheAboutBox", SIGINT, WhileABoxWaitsInTheLoop, "About Morvane", ""},
                      SignalCase{"HupWithNoBox", SIGHUP, WithNoBox, nullptr, nullptr},
                      SignalCase{"QuitWithNoBox", SIGQUIT, WithNoBox, nullptr, nullptr},
                      SignalCase{"SessionEndDuringTheAboutBox", 0, WhileABoxWaitsInTheLoop, "About Morvane", ""}),
    [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

// --- nothing starts once the program ends ---

// The record button pressed with no file name set yet: its "Recording properties" dialog is up
// when SIGTERM comes. The ending answers the dialog, and the record that asked for it goes on
// to start nothing: no recording is announced and no recording file exists.
TEST(SignalEndingOverTheFirstRecordsDialog, StartsNoRecording) {
    Home home(false);
    StdoutCapture out;
    bool dialogUp = false;
    bool recorded = false;
    int code = -1;
    {
        Program program;
        enum Stage_t { Listing, Connecting, Asked } stage = Listing;
        program.step = [&] {
            if (program.sent || !program.window || !program.window->isVisible()) {
                return;
            }
            MainWindow& window = *program.window;
            MainWindowAccess access{window};
            if (stage == Listing) {
                // No USB backend in this test: the demos as the detector lists them.
                window.onDevicesListChanged(DemoNames);
                deviceCombo(window)->setCurrentText(QStringLiteral("Dravik Demo"));
                // In the loop, as a click: a box of the connection is this step's to see.
                QTimer::singleShot(0, connectButton(window), &QPushButton::click);
                stage = Connecting;
            } else if (stage == Connecting && connectButton(window)->text() == QStringLiteral("Disconnect")
                       && !access.layoutRestorePending()) {
                QObject::connect(access.session()->recorder, &DataWriterConsumer::newRecordFile,
                                 [&recorded](const QString&) { recorded = true; });
                ProtocolList* list = access.voltageList();
                list->setCurrentItem(list->findProtocolByName(QStringLiteral("Holding")));
                ASSERT_NE(list->currentItem(), nullptr);
                // As the record button does: its click runs the dialog in the loop.
                QTimer::singleShot(0, list, [list] { list->onRecordProtocol(); });
                stage = Asked;
            } else if (stage == Asked) {
                QWidget* box = QApplication::activeModalWidget();
                if (box != nullptr && box->isVisible() && box->windowTitle() == QStringLiteral("Recording properties")) {
                    dialogUp = true;
                    program.send(SIGTERM);
                }
            }
        };
        program.open();
        // The protocols a person has after a first run.
        seedLastRunProtocols();
        // Bounded when the dialog never comes.
        QTimer::singleShot(120000, [&program] {
            if (!program.sent) {
                QCoreApplication::quit();
            }
        });
        code = program.exec();
        ASSERT_TRUE(dialogUp) << "the first record's dialog never came (stage " << stage << ")";
        EXPECT_FALSE(program.endedLate) << "the program did not end within a minute of SIGTERM";
        EXPECT_TRUE(program.waited.isEmpty()) << program.waited.join("; ").toStdString();
    }
    const QString output = out.text();
    EXPECT_EQ(code, 128 + SIGTERM);
    EXPECT_FALSE(recorded) << "a recording file was named while the program ended";
    QStringList files;
    QDirIterator it(home.path(), {"*.abf"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << it.next();
    }
    EXPECT_TRUE(files.isEmpty()) << files.join(", ").toStdString() << "\n" << output.toStdString();
}

// --- a held recording: its last box during the ending, lost to kill -9 ---

TEST(SignalEndingWithAHeldRecording, ASecondSignalDuringTheLastBoxLetsTheEndingFinish) {
    Home home(false);
    StdoutCapture out;
    const QString folder = home.path() + "/lab/rec";
    const QString path = QDir::toNativeSeparators(folder + "/held_000.abf");
    int code = -1;
    {
        Program program;
        program.step = [&program] {
            if (!program.sent && program.window && program.window->isVisible()) {
                program.send(SIGTERM);
            }
        };
        program.open();
        holdWithoutAPlace(folder);
        // The second signal comes while the ending gives the held recording up, just before
        // its last box.
        bool secondSent = false;
        HeldRecordings::instance().setLabbook([&secondSent](const QString& note) {
            if (!secondSent && note.contains("its samples are lost")) {
                secondSent = true;
                std::raise(SIGINT);
            }
            Labbook::noteAnywhere(note);
        });
        code = program.exec();
        HeldRecordings::instance().setLabbook(&Labbook::noteAnywhere);
        EXPECT_TRUE(secondSent) << "the held recording was not given up in the ending";
        EXPECT_TRUE(program.waited.isEmpty()) << program.waited.join("; ").toStdString();
    }
    const QString output = out.text();
    EXPECT_EQ(code, 128 + SIGTERM);
    EXPECT_TRUE(output.contains("SIGINT again while the program ends: its ending goes on")) << output.toStdString();
    const QString said = "Not shown, the program ending on SIGTERM: \"Warning\"";
    // Standard output keeps the box's line breaks; a labbook note has a blank for each.
    const QString lost = "The program ends, and no folder could hold these recordings, whose folders were removed "
                         "while they were recorded:\n\n" + path + "\n";
    EXPECT_TRUE(output.contains(said + "\n" + lost)) << output.toStdString();
    const QString labbook = home.labbooks();
    EXPECT_TRUE(labbook.contains(said + ": " + QString(lost).replace('\n', ' '))) << labbook.toStdString();
    // The whole ending ran: the settings are written, and the recording given up is no longer held.
    EXPECT_TRUE(home.settings().contains("lsbNoise=false")) << home.settings().toStdString();
    EXPECT_FALSE(home.settings().contains("HeldRecordings")) << home.settings().toStdString();
}

// The labbook takes the line of the lost recording, or refuses it (its folder a read-only
// disk): standard output then says it could not take it.
struct KilledCase {
    const char* name;
    bool labbookRefuses;
};

class KilledWhileHolding : public ::testing::TestWithParam<KilledCase> {};

TEST_P(KilledWhileHolding, TheNextStartSaysWhichRecordingWasLost) {
    const KilledCase c = GetParam();
    Home home(false);
    const QString folder = home.path() + "/lab/rec";
    const QString path = QDir::toNativeSeparators(folder + "/held_000.abf");
    int sizePipe[2];
    ASSERT_EQ(::pipe(sizePipe), 0);
    // A run of its own, with no window, that holds the recording and is killed: nothing more of
    // it runs.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QCoreApplication::setOrganizationName(QStringLiteral("Quarnell S.R.L."));
        QCoreApplication::setApplicationName(AppVersion::productName());
        const qint64 size = holdWithoutAPlace(folder);
        if (::write(sizePipe[1], &size, sizeof size) != sizeof size) {
            ::_exit(2);
        }
        ::kill(::getpid(), SIGKILL);
        ::_exit(3);
    }
    ::close(sizePipe[1]);
    qint64 size = 0;
    const ssize_t got = ::read(sizePipe[0], &size, sizeof size);
    ::close(sizePipe[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the held run ended by itself: " << status;
    ASSERT_EQ(got, ssize_t(sizeof size));
    ASSERT_GE(size, HeldBytes);
    ASSERT_FALSE(QFileInfo::exists(folder + "/held_000.abf"));

    TmpfsMount labbooks;
    if (c.labbookRefuses) {
        const QString why = labbooks.mount(home.path() + "/Morvane/Labbooks", "size=1m", MS_RDONLY);
        if (!why.isEmpty()) {
            GTEST_SKIP() << "a labbook that refuses the line not tested: " << why.toStdString();
        }
    }

    // The next start.
    StdoutCapture out;
    QStringList boxes;
    {
        Program program;
        bool asked = false;
        program.step = [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes << box->windowTitle() + ": " + box->text();
                box->accept();
            } else if (!asked && program.window && program.window->isVisible() && !boxes.isEmpty()) {
                asked = true;
                program.window->close();
            }
        };
        program.open();
        QTimer::singleShot(30000, [] { QCoreApplication::quit(); });
        EXPECT_EQ(program.exec(), 0);
    }
    const QString text = QStringLiteral(
        "The program last ended without its ending (it was killed, it crashed, or its display went away) while it "
        "held recordings whose folders were removed while they were recorded and that no folder could take:\n\n%1 "
        "(%2 bytes)\n\nTheir samples are lost; no file has them.")
                             .arg(path)
                             .arg(size);
    EXPECT_EQ(boxes.join("\n---\n").toStdString(), ("Warning: " + text).toStdString());
    const QString output = out.text();
    const QString labbook = home.labbooks();
    const QString refused = "The labbook could not take it: ";
    if (c.labbookRefuses) {
        EXPECT_TRUE(labbook.isEmpty()) << labbook.toStdString();
        // Said once, right after the text it could not take, with the system's reason.
        EXPECT_EQ(output.count(refused), 1) << output.toStdString();
        const QString after = output.mid(output.indexOf(text + "\n" + refused) + text.size() + 1);
        EXPECT_TRUE(output.contains(text + "\n" + refused)) << output.toStdString();
        EXPECT_TRUE(after.section('\n', 0, 0).contains(QString::fromLocal8Bit(std::strerror(EROFS))))
            << output.toStdString();
    } else {
        EXPECT_TRUE(labbook.contains(QStringLiteral("%1 (%2 bytes), held since its folder was removed, was lost: "
                                                    "the program ended without its ending")
                                         .arg(path)
                                         .arg(size)))
            << labbook.toStdString();
        EXPECT_FALSE(output.contains(refused)) << output.toStdString();
    }
    // Said once: the record is gone.
    EXPECT_FALSE(home.settings().contains("HeldRecordings")) << home.settings().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Labbooks, KilledWhileHolding,
                         ::testing::Values(KilledCase{"LabbookTakesIt", false}, KilledCase{"LabbookRefusesIt", true}),
                         [](const ::testing::TestParamInfo<KilledCase>& info) { return std::string(info.param.name); });

} // namespace programendingtest
