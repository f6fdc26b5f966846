// The soak run's program: starts exactly as the program does (log handler, settings,
// application, font, style, main window, debug console, working folders) and lets a
// SoakRun drive the window.
//   soak_driver SECONDS OUTDIR
// HOME and XDG_CONFIG_HOME are the caller's: the settings and working folders go there.
// Writes its process id to OUTDIR/morvane.pid, the recording to OUTDIR/recordings/ and a
// screenshot to OUTDIR/soak.png; the log goes to standard output.
#include <QApplication>
#include <QDir>
#include <QSaveFile>
#include <QSettings>
#include <QStyleFactory>

#include <cstdio>
#include <memory>

#include "appversion.h"
#include "debugconsole.h"
#include "mainwindow.h"
#include "messagehandler.h"
#include "metatypes.h"
#include "soakprotocol.h"
#include "soakrun.h"
#include "startup.h"

#ifdef MORVANE_LIBFTDI_BACKEND
#include "libftdibackend.h"
#endif

namespace {

bool writePid(const QString& outDir) {
    QSaveFile file(outDir + QStringLiteral("/morvane.pid"));
    return file.open(QIODevice::WriteOnly) &&
           file.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n') > 0 && file.commit();
}

// What a person set once in an earlier run: no release notes, recordings to OUTDIR as
// "soak" without a date.
void presetSettings(QSettings& settings, const QString& recordings) {
    settings.setValue(QStringLiteral("Notifications/%1/releaseNotes").arg(AppVersion::versionText()), false);
    settings.setValue(QStringLiteral("Protocol/Settings/recordPath"), recordings);
    settings.setValue(QStringLiteral("Protocol/Settings/recordName"), QStringLiteral("soak"));
    settings.setValue(QStringLiteral("Protocol/Settings/addDate"), false);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3 || QByteArray(argv[1]).toInt() <= 0) {
        std::fprintf(stderr, "usage: %s SECONDS OUTDIR\n", argv[0]);
        return 2;
    }
    const int seconds = QByteArray(argv[1]).toInt();
    const QString outDir = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();

    registerMetaTypes();
    QCoreApplication::setOrganizationName(QStringLiteral("Quarnell S.R.L."));
    QCoreApplication::setOrganizationDomain(QStringLiteral("morvane.com"));
    QCoreApplication::setApplicationName(AppVersion::productName());
    qInstallMessageHandler(messageHandler);
#ifdef MORVANE_LIBFTDI_BACKEND
    dvkCommLib::installLibFtdiBackend();
#endif

    auto settings = std::make_unique<QSettings>();
    auto app = std::make_unique<QApplication>(argc, argv);
    if (!writePid(outDir)) {
        std::fprintf(stderr, "cannot write %s/morvane.pid\n", qPrintable(outDir));
        return 2;
    }
    chooseApplicationFont();
    setLogGuiThread(app->thread());
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    settings->setValue(QStringLiteral("Info/version"), AppVersion::versionText());
    const QString recordings = outDir + QStringLiteral("/recordings/");
    QDir().mkpath(recordings);
    presetSettings(*settings, recordings);
    createWorkingFolders();
    if (!soakprotocol::installAsLastProtocols()) {
        std::fprintf(stderr, "cannot write the soak protocol into the protocol folder\n");
        return 2;
    }

    auto window = std::make_unique<MainWindow>();
    auto* console = new DebugConsole(window.get());
    setLogConsole(console);
    window->showMaximized();
    window->setConsole(console);

    SoakRun run(*window, seconds, outDir);
    run.start();
    app->exec();
    const int exitCode = run.exitCode();
    window.reset();
    setLogGuiThread(nullptr);
    app.reset();
    settings.reset();
    qInfo("soak: driver exits with %d", exitCode);
    return exitCode;
}
