#include "settingsapart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

SettingsApart::SettingsApart(const QString& settingsFile) {
    // The store's file is <root>/<organisation>/<application>.conf.
    const QFileInfo file(settingsFile);
    const QDir organisation = file.absoluteDir();
    userRoot = QFileInfo(organisation.absolutePath()).absolutePath();
    if (!copy.isValid()) {
        // Pointed where nothing can be made: the run starts from the defaults, and still writes
        // nothing of the user's.
        qWarning("No temporary folder for the settings (%s): this run starts from the defaults",
                 qPrintable(copy.errorString()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
        return;
    }
    const QString copied = copy.filePath(organisation.dirName() + QLatin1Char('/') + file.fileName());
    QDir().mkpath(QFileInfo(copied).absolutePath());
    if (file.exists() && !QFile::copy(settingsFile, copied)) {
        qWarning("The settings %s could not be read: this run starts from the defaults", qPrintable(settingsFile));
    }
    // The copy takes the file's permissions: it must take this run's changes.
    QFile(copied).setPermissions(QFile(copied).permissions() | QFileDevice::WriteOwner);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, copy.path());
}

SettingsApart::~SettingsApart() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, userRoot);
}
