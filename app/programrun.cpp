#include "programrun.h"

#include <QApplication>
#include <QSettings>
#include <QTimer>

#include "appversion.h"
#include "debugconsole.h"
#include "errormanager.h"
#include "mainwindow.h"
#include "messagehandler.h"
#include "metatypes.h"
#include "screenfilling.h"
#include "settingskeeping.h"
#include "settingslock.h"
#include "startup.h"
#include "windowsonscreen.h"

ProgramRun::ProgramRun(int& argc, char** argv, const QString& organizationDomain) {
    registerMetaTypes();
    QCoreApplication::setOrganizationName(QStringLiteral("Quarnell S.R.L."));
    QCoreApplication::setOrganizationDomain(organizationDomain);
    QCoreApplication::setApplicationName(AppVersion::productName());
    qInstallMessageHandler(messageHandler);

    programSettings = std::make_unique<QSettings>();
    // Before anything is written: a second program must leave every file as the first keeps it.
    settingsLock = std::make_unique<SettingsLock>(programSettings->fileName());
    // Everything is painted by the raster engine: without this the X11 platform loads the GL
    // driver at start (tens of MB, all unused). Whoever sets the variable keeps their choice.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) {
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    }
    app = std::make_unique<QApplication>(argc, argv);
    chooseApplicationFont();
    setLogGuiThread(app->thread());
    applyProgramStyle();
    // From the first box on, before the window: one placed for a larger screen comes inside.
    keepShownWindowsOnScreen(*app);
    if (!settingsLock->heldElsewhere()) {
        programSettings->setValue(QStringLiteral("Info/version"), AppVersion::versionText());
    }
}

ProgramRun::~ProgramRun() {
    window.reset();
    setLogGuiThread(nullptr);
    app.reset();
    programSettings.reset();
    settingsLock.reset();
}

QSettings& ProgramRun::settings() {
    return *programSettings;
}

bool ProgramRun::settingsHeldElsewhere() const {
    return settingsLock->heldElsewhere();
}

int ProgramRun::refuseSecondStart() {
    qWarning("%s: %s", qPrintable(settingsLock->refusalError()), qPrintable(settingsLock->refusalAdvice()));
    if (qEnvironmentVariableIsSet(QuitWhenShownVariable)) {
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                qInfo("Box shown; closing it because %s is set", QuitWhenShownVariable);
                box->close();
            }
        });
    }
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
    tellIfSettingsAreNotKept(*programSettings, *window);
    return *window;
}

int ProgramRun::exec() {
    // For tests of an installed program, which cannot reach the window to close it.
    if (window && qEnvironmentVariableIsSet(QuitWhenShownVariable)) {
        QTimer::singleShot(0, window.get(), [this] {
            qInfo("Main window shown; closing it because %s is set", QuitWhenShownVariable);
            window->close();
        });
    }
    return app->exec();
}
