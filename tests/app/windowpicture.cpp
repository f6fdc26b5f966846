// Connects a demo in the window the program shows, runs the test pulse until the resistance
// estimation and the noise report have shown results, and saves a picture of the screen, for a
// person to look at:
//   app_window_picture [file [demo]]   (default /tmp/mainwindow_connected.png, "Dravik Demo"),
// best run under xvfb-run, with or without a window manager.
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QScreen>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdio>

#include "mainwindow.h"
#include "mainwindowaccess.h"
#include "metatypes.h"
#include "noisereportwidget.h"
#include "protocolhome.h"
#include "resistanceestimationwidget.h"
#include "screenfilling.h"
#include "startup.h"
#include "testpulseprotocol.h"

namespace {

bool processUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    registerMetaTypes();
    QApplication::setOrganizationName("Quarnell S.R.L.");
    QApplication::setApplicationName("Morvane");
    QApplication app(argc, argv);
    const QString path = argc > 1 ? QString(argv[1]) : QString("/tmp/mainwindow_connected.png");
    const QString demo = argc > 2 ? QString(argv[2]) : QString("Dravik Demo");
    QSettings().setValue("Notifications/1.2.23/releaseNotes", false);
    createWorkingFolders();
    seedLastRunProtocols();

    int status = 1;
    {
        MainWindow window([](std::vector<std::string>&) { return dvkCommLib::ErrorListDeviceFailed; });
        showMaximizedFillingScreen(window);
        window.onDevicesListChanged({"Dravik Demo", "Dravik4 Demo"});
        window.findChild<QComboBox*>()->setCurrentText(demo);
        window.onConnect(true);
        MainWindowAccess access{window};
        TestPulseProtocol protocol;
        if (access.commLib() != nullptr &&
            protocol.start(*access.commLib(), 1, access.plotWindow(), access.consumers())) {
            auto* noise = access.noiseReportWidget()->findChild<QTableWidget*>();
            const bool shown = processUntil(
                [&] {
                    return access.resistanceEstimationWidget()->isVisible() && noise->item(0, 0) != nullptr &&
                           !noise->item(0, 0)->text().isEmpty();
                },
                20000);
            // The membrane test view joins the two that opened by themselves.
            if (auto* membrane = window.findChild<QDockWidget*>("membraneTestWidget")) {
                membrane->show();
            }
            processUntil([] { return false; }, 2500); // a second result and a few screens of trace
            QScreen* screen = QGuiApplication::primaryScreen();
            const QPixmap picture = screen ? screen->grabWindow(0) : window.grab();
            if (shown && picture.save(path)) {
                std::printf("saved %s\n", qPrintable(path));
                status = 0;
            }
        }
        if (status != 0) {
            std::fprintf(stderr, "no picture: the views showed no results\n");
        }
    }
    return status;
}
