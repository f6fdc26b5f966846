// The window tests run as the program runs: without the X11 platform's GL integration. The GL
// driver it would load is no part of the program, and whatever that driver leaves behind at
// exit must not be taken for the program's own leak.
#include <QFile>
#include <QWindow>
#include <QWidget>
#include <gtest/gtest.h>

#include "processuntil.h"

namespace {

// The GL driver's modules in this process's memory map (the GL dispatch libraries Qt links are
// always there; the driver comes only with the GL integration).
QStringList glModules() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        return {QStringLiteral("/proc/self/maps not readable")};
    }
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QString path = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
        const bool driver = path.contains(QLatin1String("_dri.so")) || path.contains(QLatin1String("libGLX_mesa"));
        if (line.contains('/') && driver && !found.contains(path)) {
            found << path;
        }
    }
    return found;
}

TEST(PaintWithoutGl, AWindowOnTheDisplayLoadsNoGlDriver) {
    QWidget window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(processUntil([&] { return window.isVisible() && window.windowHandle()->isExposed(); }));
    window.repaint();
    EXPECT_EQ(glModules().join(QLatin1Char(' ')).toStdString(), "")
        << "QT_XCB_GL_INTEGRATION: " << qgetenv("QT_XCB_GL_INTEGRATION").constData();
}

} // namespace
