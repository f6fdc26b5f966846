#include "programrun.h"

#include <QApplication>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

#include "appversion.h"
#include "debugconsole.h"
#include "displayloss.h"
#include "errormanager.h"
#include "labbooknote.h"
#include "librarylines.h"
#include "lostrecordings.h"
#include "mainwindow.h"
#include "messagehandler.h"
#include "metatypes.h"
#include "processstart.h"
#include "programending.h"
#include "runlabbook.h"
#include "screenfilling.h"
#include "settingsapart.h"
#include "settingslock.h"
#include "startup.h"
#include "windowsonscreen.h"

ProgramRun::ProgramRun(int& argc, char** argv, const QString& organizationDomain) {
    // Before any file is opened.
    processstart::prepare();
    registerMetaTypes();
    QCoreApplication::setOrganizationName(QStringLiteral("Quarnell S.R.L."));
    QCoreApplication::setOrganizationDomain(organizationDomain);
    QCoreApplication::setApplicationName(AppVersion::productName());
    qInstallMessageHandler(messageHandler);
    dvkCommLib::setLineSink([](const std::string& line) { qWarning("%s", line.c_str()); });

    programSettings = std::make_unique<QSettings>();
    settingsFile = programSettings->fileName();
    // Before anything is written: a second program must leave every file as the first keeps it.
    settingsLock = std::make_unique<SettingsLock>(settingsFile);
    if (settingsLock->heldElsewhere()) {
        // However this run ends, what it says goes to standard output only.
        RunLabbook::keepNone();
    }
    if (!settingsLock->notRemovedReason().isEmpty()) {
        // Nothing stops a second program: this run writes none of the user's settings.
        programSettings.reset();
        settingsApart = std::make_unique<SettingsApart>(settingsFile);
        programSettings = std::make_unique<QSettings>();
    }
    paintWithoutGl();
    app = std::make_unique<QApplication>(argc, argv);
    ending = std::make_unique<ProgramEnding>();
    displayloss::setHandler([this] { endWithoutDisplay(); });
    chooseApplicationFont();
    setLogGuiThread(app->thread());
    applyProgramStyle();
    // From the first box on, before the window: one placed for a larger screen comes inside.
    keepShownWindowsOnScreen(*app);
    if (!settingsLock->heldElsewhere()) {
        programSettings->setValue(QStringLiteral("Info/version"), AppVersion::versionText());
    }
}

namespace {

// For ProgramRun::QuitWhenShownVariable: the box shown closes, its text logged.
void closeShownBox() {
    if (QWidget* box = QApplication::activeModalWidget()) {
        const auto* message = qobject_cast<QMessageBox*>(box);
        qInfo("Box shown%s%s; closing it because %s is set", message ? ": " : "",
              message ? qPrintable(message->text()) : "", ProgramRun::QuitWhenShownVariable);
        box->close();
    }
}

// The box about to show closes as soon as it does.
void closeBoxWhenShown() {
    if (qEnvironmentVariableIsSet(ProgramRun::QuitWhenShownVariable)) {
        QTimer::singleShot(0, closeShownBox);
    }
}

} // namespace

ProgramRun::~ProgramRun() {
    displayloss::setHandler({});
    window.reset();
    ending.reset();
    setLogGuiThread(nullptr);
    app.reset();
    programSettings.reset();
    settingsLock.reset();
    flushLog();
}

QSettings& ProgramRun::settings() {
    return *programSettings;
}

bool ProgramRun::settingsHeldElsewhere() const {
    return settingsLock->heldElsewhere();
}

int ProgramRun::refuseSecondStart() {
    qWarning("%s: %s", qPrintable(settingsLock->refusalError()), qPrintable(settingsLock->refusalAdvice()));
    closeBoxWhenShown();
    ErrorManager box(settingsLock->refusalError(), settingsLock->refusalAdvice());
    return 1;
}

MainWindow& ProgramRun::openWindow() {
    window = std::make_unique<MainWindow>();
    auto* console = new DebugConsole(window.get());
    setLogConsole(console);
    createWorkingFolders();
    showMaximizedFillingScreen(*window);
    window->setConsole(console);
    window->setSettingsLossNotice(&settingsLoss);
    window->setCloseAccepted([this] { ending->windowClosed(); });
    const QString reason = settingsApart ? settingsLock->notRemovedReason() : whySettingsAreNotKept(*programSettings);
    settingsLoss.tellWhenShown(settingsFile, reason, *window);
    tellRecordingsLostLastRun(*window);
    return *window;
}

int ProgramRun::exec() {
    // For tests of an installed program, which cannot reach the window to close it.
    if (window && qEnvironmentVariableIsSet(QuitWhenShownVariable)) {
        QTimer::singleShot(0, window.get(), [this] {
            // The box of settings not kept, when it shows, is over the window.
            closeShownBox();
            qInfo("Main window shown; closing it because %s is set", QuitWhenShownVariable);
            window->close();
        });
    }
    const int loopCode = window ? ending->exec(*window) : app->exec();
    afterWindow();
    ending->sayLateRequests();
    // A signal during the window's end (over its last box, say) ends the program as any does.
    return ending->requested() ? ending->exitCode() : loopCode;
}

void ProgramRun::afterWindow() {
    // What the window saves as it goes counts as this run's settings too.
    windowEnding = window != nullptr;
    window.reset();
    closeBoxWhenShown();
    settingsLoss.check(*programSettings, nullptr);
}

void ProgramRun::endWithoutDisplay() {
    if (!window || !ending->loopRunning()) {
        if (windowEnding) {
            // Within the window's end, which nothing here can finish: at least it is said.
            const QString said = QStringLiteral("The display went away while the program was ending: its ending "
                                                "is cut short");
            qWarning("%s", qPrintable(said));
            noteInLabbook(said);
        }
        return;
    }
    if (!ending->requested()) {
        ending->endUnattended(QStringLiteral("the display's end"), 1);
    }
    // The loop the window's end would wait for never comes back: the end runs here. It makes
    // no box and runs no loop (boxgate); it only destroys windows, which needs no display.
    window->close();
    afterWindow();
    ending.reset();
    programSettings.reset();
    settingsApart.reset();
    settingsLock.reset();
    flushLog();
}
