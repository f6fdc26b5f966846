// Test main of the window driven on a display: the application is prepared as the program
// prepares it (value types, names, no GL, font, style), in a temporary home and settings folder.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "childrun.h"
#include "metatypes.h"
#include "startup.h"

#ifdef MORVANE_LIBFTDI_BACKEND
#include "libftdibackend.h"
#endif

int main(int argc, char** argv) {
    // A display is expected (xvfb-run); offscreen still lists the tests.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsSet("DISPLAY") ? "xcb" : "offscreen");
    }
    QTemporaryDir temporaryHome;
    if (!temporaryHome.isValid()) {
        return 1;
    }
    // A run this program starts of itself works in the home its parent reads afterwards.
    const QString home = qEnvironmentVariableIsSet(ChildHomeVariable) ? qEnvironmentVariable(ChildHomeVariable)
                                                                      : temporaryHome.path();
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toLocal8Bit());
    registerMetaTypes();
#ifdef MORVANE_LIBFTDI_BACKEND
    dvkCommLib::installLibFtdiBackend();
#endif
    // As the program runs: the GL driver it never loads would be this program's alone.
    paintWithoutGl();
    QApplication::setOrganizationName(QStringLiteral("Quarnell S.R.L."));
    QApplication::setApplicationName(QStringLiteral("Morvane"));
    QApplication app(argc, argv);
    chooseApplicationFont();
    applyProgramStyle();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
