// The person's close of the window ends the program at once, whatever a call queued before the
// close does when it runs: an analysis view shows itself as at its first result, a local event
// loop runs, or a box shows over the window and is hidden rather than answered. Each of these
// makes Qt take back the quit it posted at the close. Nothing reaches the screen after the close,
// and a queued digit shortcut starts nothing. SIGTERM over the last box after a close ends the
// program with 128 + 15. Each test starts the program as main does, one test to a process.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include <csignal>

#include "endingrun.h"
#include "mainwindow.h"
#include "mainwindowaccess.h"
#include "mainwindowfixture.h"
#include "protocolhome.h"
#include "spectrumwidget.h"

// Named: the unity build may share a unit with the other start tests.
namespace programendingtest {

// Windows that reach the screen from `watching` on: a window Qt maps gets its show event.
class WindowsShown : public QObject {
public:
    WindowsShown() { qApp->installEventFilter(this); }
    ~WindowsShown() override { qApp->removeEventFilter(this); }
    bool watching = false;
    QStringList shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watching && event->type() == QEvent::Show && watched->isWindowType()) {
            const auto* window = static_cast<QWindow*>(watched);
            shown << window->title() + " (" + window->objectName() + ")";
        }
        return false;
    }
};

enum Queued_t { ViewsFirstResult, LocalLoop, HiddenBox, DigitShortcut };

struct CloseCase {
    const char* name;
    Queued_t queued;
    // Connected to the demo before the close: the view and the shortcut are a connection's.
    bool connected;
};

class WindowClose : public ::testing::TestWithParam<CloseCase> {};

// What the call queued before the close does when it runs.
void runQueued(Queued_t queued, MainWindow& window) {
    switch (queued) {
    case ViewsFirstResult: {
        auto* view = window.findChild<SpectrumWidget*>();
        ASSERT_NE(view, nullptr);
        view->onAnalyzing(true);
        view->showResult({{0, 1}, {0, 1}, {0, 1}, "pA", "mV"});
        break;
    }
    case LocalLoop: {
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
        break;
    }
    case HiddenBox: {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), QStringLiteral("A box over the window"),
                        QMessageBox::Ok, &window);
        box.exec();
        break;
    }
    case DigitShortcut:
        for (QShortcut* shortcut : window.findChildren<QShortcut*>()) {
            if (shortcut->key() == QKeySequence(Qt::CTRL + Qt::Key_0)) {
                emit shortcut->activated();
                return;
            }
        }
        ADD_FAILURE() << "no shortcut Ctrl+0";
        break;
    }
}

TEST_P(WindowClose, EndsAtOnceWhateverACallQueuedBeforeItDoes) {
    const CloseCase c = GetParam();
    Home home(false);
    StdoutCapture out;
    QStringList shownAfterClose;
    bool ran = false;
    bool endedLate = false;
    int code = -1;
    {
        Program program;
        WindowsShown windows;
        enum Stage_t { Opening, Connecting, Closed } stage = Opening;
        program.step = [&] {
            if (stage == Closed) {
                // Hidden, as a window manager may hide it, and never answered.
                QWidget* box = QApplication::activeModalWidget();
                if (box != nullptr && box->isVisible() && !box->testAttribute(Qt::WA_DontShowOnScreen)) {
                    box->hide();
                }
                return;
            }
            if (!program.window || !program.window->isVisible()) {
                return;
            }
            MainWindow& window = *program.window;
            MainWindowAccess access{window};
            if (c.connected && stage == Opening) {
                window.onDevicesListChanged(DemoNames);
                deviceCombo(window)->setCurrentText(QStringLiteral("Dravik Demo"));
                QTimer::singleShot(0, connectButton(window), &QPushButton::click);
                stage = Connecting;
                return;
            }
            if (c.connected && (connectButton(window)->text() != QStringLiteral("Disconnect")
                                || access.layoutRestorePending() || QApplication::activeModalWidget() != nullptr)) {
                return;
            }
            // The close, and a call that waits behind it in the same queue, as a result the
            // window's thread has not reached yet when the close comes.
            stage = Closed;
            QMetaObject::invokeMethod(
                &window,
                [&windows, &endedLate, &window] {
                    windows.watching = true;
                    window.close();
                    // A bound for the program that runs on: the test fails instead of hanging.
                    QTimer::singleShot(30000, &windows, [&endedLate] {
                        endedLate = true;
                        QCoreApplication::exit(0);
                    });
                },
                Qt::QueuedConnection);
            QMetaObject::invokeMethod(
                &window,
                [&ran, &c, &window] {
                    ran = true;
                    runQueued(c.queued, window);
                },
                Qt::QueuedConnection);
        };
        program.open();
        // The protocols a person has after a first run: the connection shows no box.
        seedLastRunProtocols();
        code = program.exec();
        shownAfterClose = windows.shown;
        ASSERT_EQ(stage, Closed) << "the window was never closed";
    }
    const QString output = out.text();
    EXPECT_FALSE(endedLate) << "the program still ran 30 s after the window's close";
    EXPECT_TRUE(ran) << "the call queued before the close never ran";
    EXPECT_TRUE(shownAfterClose.isEmpty()) << "shown after the close: " << shownAfterClose.join(", ").toStdString();
    EXPECT_EQ(code, 0);
    if (c.queued == DigitShortcut) {
        EXPECT_TRUE(output.contains("\"Holding\" is not started: the program ends on the window's close"))
            << output.toStdString();
    }
    // The window's end ran: it writes the LSB noise setting.
    EXPECT_TRUE(home.settings().contains("lsbNoise=false")) << home.settings().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Queued, WindowClose,
                         ::testing::Values(CloseCase{"AViewShowsOnItsFirstResult", ViewsFirstResult, true},
                                           CloseCase{"ALocalLoopRuns", LocalLoop, false},
                                           CloseCase{"ABoxShowsAndIsHiddenNotAnswered", HiddenBox, false},
                                           CloseCase{"ADigitShortcutStartsNothing", DigitShortcut, true}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// A held recording with no room anywhere, the window closed, the last box up: SIGTERM ends the
// program as it does anywhere else.
TEST(WindowCloseThenSigterm, OverTheLastBoxEndsWithTheSignalsCode) {
    Home home(false);
    StdoutCapture out;
    bool overTheBox = false;
    int code = -1;
    {
        Program program;
        bool closed = false;
        program.step = [&] {
            if (!closed && program.window && program.window->isVisible()) {
                closed = true;
                program.window->close();
                return;
            }
            const auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (closed && !program.sent && box != nullptr && box->isVisible()
                && box->text().startsWith(QStringLiteral("The program ends, and no folder could hold"))) {
                overTheBox = true;
                program.send(SIGTERM);
            }
        };
        program.open();
        holdWithoutAPlace(home.path() + "/lab/rec");
        code = program.exec();
        EXPECT_FALSE(program.endedLate) << "the program did not end within a minute of SIGTERM";
    }
    const QString output = out.text();
    ASSERT_TRUE(overTheBox) << "the last box never came: " << output.toStdString();
    EXPECT_EQ(code, 128 + SIGTERM);
    EXPECT_TRUE(output.contains(EndsOn.arg("SIGTERM"))) << output.toStdString();
}

} // namespace programendingtest
