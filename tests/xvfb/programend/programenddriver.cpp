// The program as its main starts it, brought to one case of its end by a person's clicks, then
// left to its event loop for the test to end it: a "close" line on standard input closes the
// window, a signal is the test's own, and so is the window manager's close (WindowManagerClose),
// with a floating analysis view open and the held box never answered. The labbook the dock shows
// and every box, with the windows beside it, are written on standard output (or the descriptor
// the test names); until the case is ready, and to the end when the window is closed, a person
// answers the boxes. The test may set a file-size limit for the program. With
// MORVANE_END_LABBOOK=New, "New labbook" is pressed once connected.
//   programend_driver CASE WAY      (CASE and WAY as the test names them)
// HOME and XDG_CONFIG_HOME are the test's. After the event loop, what a second hook took from
// the run is written into the home folder; so it is when the program ends the process itself
// (its display gone), once its window is gone.
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QSocketNotifier>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <sys/resource.h>
#include <unistd.h>

#include "appversion.h"
#include "controlsdockwidget.h"
#include "controlsstatus.h"
#include "labbook.h"
#include "mainwindowaccess.h"
#include "programendcase.h"
#include "programrun.h"
#include "protocoldockwidget.h"
#include "recordsettings.h"
#include "secondhook.h"
#include "testlinereader.h"
#include "soakprotocol.h"
#include "startup.h"
#include "windowdriver.h"

#ifdef MORVANE_LIBFTDI_BACKEND
#include "libftdibackend.h"
#endif

using namespace programend;
using namespace windowdriver;

namespace {

void say(const QByteArray& line) {
    static const int fd = qEnvironmentVariableIsSet(SayFdVariable) ? qEnvironmentVariableIntValue(SayFdVariable)
                                                                   : STDOUT_FILENO;
    const QByteArray text = line + '\n';
    // One write: the program's own lines on the same pipe never land inside it.
    for (qint64 at = 0; at < text.size();) {
        const ssize_t n = ::write(fd, text.constData() + at, std::size_t(text.size() - at));
        if (n < 0 && errno != EINTR) {
            return;
        }
        at += n > 0 ? n : 0;
    }
}

// With the driver's lines on a descriptor of their own, standard output is the program's alone,
// which the test may never read: the driver's failures go with its lines instead.
class FailuresSaid : public ::testing::EmptyTestEventListener {
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (result.failed()) {
            say(QByteArray(Failed) + ' ' + QByteArray(result.file_name() ? result.file_name() : "") + ':' +
                QByteArray::number(result.line_number()) + ": " + QByteArray(result.message()).replace('\n', "\\n"));
        }
    }
};

// The file-size limit before FileLimitVariable's, which the program's end gives back to what
// the driver writes then.
rlimit fileLimitBefore{};

// The file-size limit of FileLimitVariable, as a login sets it, on everything the program writes.
void limitFileSize() {
    ::getrlimit(RLIMIT_FSIZE, &fileLimitBefore);
    if (qEnvironmentVariableIsSet(FileLimitVariable)) {
        rlimit limited = fileLimitBefore;
        limited.rlim_cur = rlim_t(qEnvironmentVariable(FileLimitVariable).toLongLong());
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
}

// Every message box that shows, modal or not, said once in the order they show; answered
// while `answering`. One the program keeps off screen is no box a person sees.
class BoxWatch : public QObject {
public:
    BoxWatch() {
        qApp->installEventFilter(this);
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] { answer(); });
        timer.start();
    }
    ~BoxWatch() override { qApp->removeEventFilter(this); }
    bool answering = true;
    // The box of a held recording, which offers "Try again", is left as a person may leave it.
    bool leaveHeldOpen = false;
    bool sawStarting(const QString& start) const {
        for (const QString& text : texts) {
            if (text.startsWith(start)) {
                return true;
            }
        }
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = event->type() == QEvent::Show ? qobject_cast<QMessageBox*>(watched) : nullptr;
        if (box != nullptr && !box->testAttribute(Qt::WA_DontShowOnScreen) && seen.insert(box).second) {
            texts << box->text();
            say(QByteArray(Box) + box->text().toUtf8().replace('\n', "\\n"));
            say(QByteArray(Beside) + othersShown(box));
        }
        return false;
    }

private:
    static QByteArray othersShown(const QWidget* box) {
        QStringList others;
        for (const QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget != box && widget->isVisible() && !widget->testAttribute(Qt::WA_DontShowOnScreen)) {
                others << QStringLiteral("%1 \"%2\"").arg(QLatin1String(widget->metaObject()->className()),
                                                          widget->windowTitle());
            }
        }
        return others.join(QStringLiteral("; ")).toUtf8();
    }
    void answer() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (answering && box != nullptr && box->isVisible() && !box->testAttribute(Qt::WA_DontShowOnScreen)
                && !(leaveHeldOpen && buttonWithText(box, QStringLiteral("Try again")) != nullptr)) {
                box->reject();
            }
        }
    }
    QTimer timer;
    std::set<QObject*> seen;
    QStringList texts;
};

// The test's lines on standard input; at its end (the test went) the window closes.
class TestLines {
public:
    explicit TestLines(MainWindow*& window) : notifier(STDIN_FILENO, QSocketNotifier::Read) {
        QObject::connect(&notifier, &QSocketNotifier::activated, [this, &window] {
            const bool open = reader.readFrom(STDIN_FILENO);
            if (!open) {
                notifier.setEnabled(false);
            }
            if ((!open || has(Close)) && closing && window != nullptr) {
                window->close();
            }
        });
    }
    bool has(const char* line) const { return reader.lines.contains(QLatin1String(line)); }
    // From now on a "close" line, or the test's end, closes the window.
    bool closing = false;

private:
    QSocketNotifier notifier;
    TestLineReader reader;
};

// Says once that the window got its close.
class CloseWatch : public QObject {
public:
    explicit CloseWatch(QWidget& window) : window(&window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window && event->type() == QEvent::Close && !said) {
            said = true;
            say(CloseArrived);
        }
        return false;
    }

private:
    QPointer<QWidget> window;
    bool said = false;
};

Case theCase = Case::GapFree;
// The window manager closes the window.
bool byWindowManager = false;
MainWindow* theWindow = nullptr;
// Null once the window is destroyed, however the program ends.
QPointer<MainWindow> windowAlive;
BoxWatch* theBoxes = nullptr;
TestLines* theTest = nullptr;
std::shared_ptr<SecondHook::Seen> seen = std::make_shared<SecondHook::Seen>();

// What a person did before starting the program once: no release notes, recordings named
// without a date, into the folder of the case.
void presetSettings(QSettings& settings) {
    settings.setValue(QStringLiteral("Notifications/%1/releaseNotes").arg(AppVersion::versionText()), false);
    settings.setValue(QString::fromLatin1(recordsettings::NameKey), RecordName);
    settings.setValue(QString::fromLatin1(recordsettings::AddDateKey), false);
    if (isHeldRecording(theCase)) {
        settings.setValue(QString::fromLatin1(recordsettings::PathKey),
                          qEnvironmentVariable(RecordFolderVariable) + QStringLiteral("/"));
    }
}

QPushButton* dockButton(MainWindowAccess& access, const char* tooltip) {
    return buttonWithTooltip(access.protocolDock(), QString::fromLatin1(tooltip));
}

// The labbook the dock shows, said for the test.
void sayLabbook(QWidget* dock) {
    QPushButton* newLabbook = buttonWithText(dock, QStringLiteral("New labbook"));
    for (QPushButton* button : dock->findChildren<QPushButton*>()) {
        if (button != newLabbook) {
            // A labbook started here is shown without ".txt".
            const QString shown = button->toolTip();
            say(QByteArray(LabbookShown) +
                (shown.endsWith(QStringLiteral(".txt")) ? shown : shown + QStringLiteral(".txt")).toUtf8());
        }
    }
}

qint64 framesTaken(SecondHook* hook, int channels) {
    qint64 n = 0;
    for (const auto& tuple : hook->takeValues()) {
        n += qint64(tuple.second.size());
    }
    return n / channels;
}

TEST(ProgramEndDriver, BringsTheWindowToItsCase) {
    MainWindow& window = *theWindow;
    ASSERT_TRUE(processUntil([&] { return deviceCombo(window)->findText(QStringLiteral("Dravik Demo")) >= 0; }))
        << "the demo was never listed";
    ASSERT_NO_FATAL_FAILURE(choose(deviceCombo(window), QStringLiteral("Dravik Demo")));
    ASSERT_NO_FATAL_FAILURE(click(connectButton(window)));
    MainWindowAccess access{window};
    ASSERT_NE(access.protocolDock(), nullptr) << "not connected";
    ASSERT_TRUE(processUntil([&access] { return !access.layoutRestorePending(); })) << "the layout was never restored";
    auto* labbook = window.findChild<Labbook*>();
    ASSERT_NE(labbook, nullptr);
    sayLabbook(labbook);
    if (qEnvironmentVariable(LabbookVariable) == QLatin1String("New")) {
        ASSERT_NO_FATAL_FAILURE(click(buttonWithText(labbook, QStringLiteral("New labbook"))));
        sayLabbook(labbook);
    }
    const ControlsStatus status = *access.controls()->getControlsStatus();
    const int currents = int(access.session()->currentChannelsNum);
    const int voltages = int(access.voltageChannels());
    const double rate = status.realSamplingRate.getNoPrefixValue();
    say(QByteArray(Channels) + QByteArray::number(currents) + ' ' + QByteArray::number(voltages) + ' ' +
        QByteArray::number(status.vcCurrentRange.max, 'g', 17) + ' ' +
        QByteArray::number(status.vcVoltageRange.max, 'g', 17) + ' ' + QByteArray::number(rate, 'g', 17));
    if (byWindowManager) {
        // A view that floats by default, opened from its menu entry as a person does.
        auto* view = window.findChild<QDockWidget*>(QStringLiteral("histogramWidget"));
        ASSERT_NE(view, nullptr);
        view->toggleViewAction()->trigger();
        ASSERT_TRUE(processUntil([view] { return view->isVisible() && view->isFloating(); }))
            << "the histogram view did not float";
    }

    if (theCase == Case::HeldLists) {
        say(Connected);
        ASSERT_TRUE(processUntil([] { return theTest->has(Go); })) << "the protocols folder was never made to refuse";
        ASSERT_NO_FATAL_FAILURE(selectProtocol(access.voltageList(), QStringLiteral("Holding")));
        ASSERT_NO_FATAL_FAILURE(click(dockButton(access, "Make a copy of the selected protocol")));
        ASSERT_TRUE(access.voltageList()->getProtocolNames().contains(QStringLiteral("Copy of Holding")));
        return;
    }

    SecondHook* second = addSecondHook(access, access.voltageList(), seen);
    const bool episodic = theCase == Case::Episodic;
    ASSERT_NO_FATAL_FAILURE(
        selectProtocol(access.voltageList(), episodic ? episodicProtocol().name : QStringLiteral("Holding")));
    ASSERT_NO_FATAL_FAILURE(click(dockButton(access, "Start and record the selected protocol")));
    QPushButton* tag = dockButton(access, "Adds a tag to the recorded trace");
    ASSERT_TRUE(processUntil([tag] { return tag->isEnabled(); })) << "no recording started";
    const int channels = currents + voltages;
    if (isHeldRecording(theCase)) {
        const QString file =
            qEnvironmentVariable(RecordFolderVariable) + QStringLiteral("/") + RecordName + QStringLiteral("_000.abf");
        ASSERT_TRUE(processUntil([&file] { return QFileInfo(file).size() > 16384; }, 30000)) << "no samples written";
        say(Written);
        ASSERT_TRUE(processUntil([] { return theTest->has(Go); })) << "the recording folder was never taken away";
        ASSERT_TRUE(processUntil([] {
            return theBoxes->sawStarting(QStringLiteral("The folder of the recording file"));
        })) << "no box said the recording is held";
        return;
    }
    // Some sweeps in, the end comes in the middle of one; a few seconds of a gap-free run.
    const qint64 frames =
        episodic ? std::llround(episodicProtocol().firstMs * rate / 1000.0 * 2.25) : std::llround(2.0 * rate);
    ASSERT_TRUE(processUntil([&] { return framesTaken(second, channels) >= frames; })) << "the run never got far";
}

// What the second hook took, written once the window and the hook are gone.
int writeSent(const QByteArray& ended) {
    static bool written = false;
    if (written) {
        return 0;
    }
    written = true;
    ::setrlimit(RLIMIT_FSIZE, &fileLimitBefore);
    if (!writeSamples(QDir::homePath() + QStringLiteral("/") + QString::fromLatin1(SentFile), seen->values,
                      seen->order)) {
        say(QByteArray(Failed) + " cannot write what was sent");
        return 2;
    }
    say(QByteArray(Ended) + ' ' + ended);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s CASE WAY\n", argv[0]);
        return 2;
    }
    const QByteArray caseName = argv[1];
    byWindowManager = QByteArray(argv[2]) == "WindowManagerClose";
    const bool closing = QByteArray(argv[2]) == "Close" || byWindowManager;
    for (Case c : {Case::GapFree, Case::Episodic, Case::HeldRoomBack, Case::HeldNoRoom, Case::HeldLists}) {
        theCase = caseName == caseWord(c) ? c : theCase;
    }
#ifdef MORVANE_LIBFTDI_BACKEND
    dvkCommLib::installLibFtdiBackend();
#endif
    int code = 2;
    limitFileSize();
    // The program may end the process once its window is gone, without coming back here.
    std::atexit([] {
        if (windowAlive != nullptr) {
            say(QByteArray(Failed) + " the process ends with its window never destroyed");
        } else {
            writeSent("at exit");
        }
    });
    {
        ProgramRun program(argc, argv, QStringLiteral("morvane.com"));
        if (program.settingsHeldElsewhere()) {
            return program.refuseSecondStart();
        }
        presetSettings(program.settings());
        createWorkingFolders();
        if (!soakprotocol::installWithVoltageProtocols(stepProtocolSection(episodicProtocol()))) {
            say(QByteArray(Failed) + " cannot write the protocols");
            return 2;
        }
        BoxWatch boxes;
        boxes.leaveHeldOpen = byWindowManager;
        theBoxes = &boxes;
        MainWindow& window = program.openWindow();
        theWindow = &window;
        windowAlive = &window;
        TestLines test(theWindow);
        theTest = &test;
        ::testing::InitGoogleTest(&argc, argv);
        if (qEnvironmentVariableIsSet(SayFdVariable)) {
            ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
            delete listeners.Release(listeners.default_result_printer());
            listeners.Append(new FailuresSaid);
        }
        if (RUN_ALL_TESTS() != 0) {
            say(Failed);
            return 3;
        }
        // A person is there to answer boxes only when the window is closed by a person.
        boxes.answering = closing;
        test.closing = true;
        std::unique_ptr<CloseWatch> closeWatch;
        if (byWindowManager) {
            closeWatch = std::make_unique<CloseWatch>(window);
            say(QByteArray(WindowId) + QByteArray::number(quint64(window.winId())));
        }
        say(Ready);
        code = program.exec();
        theWindow = nullptr;
    }
    // The second hook went with the window, leaving what it took.
    return writeSent(QByteArray::number(code)) != 0 ? 2 : code;
}
