#include <QApplication>
#include <QCoreApplication>
#include <QSettings>
#include <QStyleFactory>

#include <memory>

#include "appversion.h"
#include "debugconsole.h"
#include "mainwindow.h"
#include "messagehandler.h"
#include "metatypes.h"
#include "startup.h"

#ifdef MORVANE_LIBFTDI_BACKEND
#include "libftdibackend.h"
#endif

#ifndef MORVANE_ORGANIZATION_DOMAIN
#define MORVANE_ORGANIZATION_DOMAIN "morvane.com"
#endif

int main(int argc, char* argv[]) {
    registerMetaTypes();
    QCoreApplication::setOrganizationName(QStringLiteral("Quarnell S.R.L."));
    QCoreApplication::setOrganizationDomain(QStringLiteral(MORVANE_ORGANIZATION_DOMAIN));
    QCoreApplication::setApplicationName(AppVersion::productName());
    qInstallMessageHandler(messageHandler);
#ifdef MORVANE_LIBFTDI_BACKEND
    dvkCommLib::installLibFtdiBackend();
#endif

    auto settings = std::make_unique<QSettings>();
    auto app = std::make_unique<QApplication>(argc, argv);
    chooseApplicationFont();
    setLogGuiThread(app->thread());
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    settings->setValue(QStringLiteral("Info/version"), AppVersion::versionText());

    auto window = std::make_unique<MainWindow>();
    auto* console = new DebugConsole(window.get());
    setLogConsole(console);
    createWorkingFolders();
    window->showMaximized();
    window->setConsole(console);

    const int exitCode = app->exec();
    window.reset();
    setLogGuiThread(nullptr);
    app.reset();
    settings.reset();
    return exitCode;
}
