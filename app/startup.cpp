/*
 * Sets up the process: working folders under the home folder, the font, raster-only painting and
 * the program's style.
 */
#include "startup.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontInfo>
#include <QStyleFactory>

#include "cachingstyle.h"

QStringList workingFolders() {
    const QString home = QDir::homePath();
    return {home + QStringLiteral("/Morvane/Protocols/"), home + QStringLiteral("/Morvane/Labbooks/"),
            home + QStringLiteral("/Morvane/Recordings/"), home + QStringLiteral("/Morvane/Analysis/")};
}

void createWorkingFolders() {
    for (const QString& folder : workingFolders()) {
        QDir().mkpath(folder);
    }
}

void chooseApplicationFont() {
    const QFont probed(QStringLiteral("MS Shell Dlg 2"));
    // exactMatch is false when the font system substitutes another family for the one asked for.
    if (QFontInfo(probed).exactMatch()) {
        return;
    }
    QFont fallback(QStringLiteral("Arial"));
    fallback.setPixelSize(11);
    QApplication::setFont(fallback);
}

void paintWithoutGl() {
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) {
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    }
}

void applyProgramStyle() {
    QApplication::setStyle(new CachingStyle(QStyleFactory::create(QStringLiteral("Windows"))));
}
