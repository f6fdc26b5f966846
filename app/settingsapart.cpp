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
    const QString copiedFolder = copy.filePath(organisation.dirName());
    QDir().mkpath(copiedFolder);
    const QString copied = copiedFolder + QLatin1Char('/') + file.fileName();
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
