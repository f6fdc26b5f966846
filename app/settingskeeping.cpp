/*
 * Works out whether the settings will be kept, and tells the user once per notice object when they
 * will not. whySettingsAreNotKept saves first; if the store then reports a failure, systemReason
 * probes the disk itself, because the store gives no system error. settingsNotKeptText builds the
 * box's text. tellWhenShown queues the box until the event loop runs, and check shows it at once;
 * both share the told flag, so whichever comes first is the only one that speaks.
 */
#include "settingskeeping.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryFile>
#include <QTimer>

#include "boxgate.h"

namespace {

// The store does not say what the system refused: a file beside the settings, written as the
// store writes its new contents, meets the same refusal.
QString systemReason(const QString& fileName) {
    const QFileInfo info(fileName);
    QString folder = info.absolutePath();
    // Climbs to the nearest folder that exists, stopping at the root, so the probe file can be
    // made where the missing settings folder would have been.
    while (!QFileInfo::exists(folder) && !QDir(folder).isRoot()) {
        folder = QFileInfo(folder).absolutePath();
    }
    QTemporaryFile probe(QDir(folder).filePath(info.fileName()));
    if (!probe.open()) {
        return probe.errorString();
    }
    // The probe is the file's size, capped at 1 MiB, plus 4096 bytes. A 2048-byte file gives 6144
    // newlines, so a nearly full disk refuses it as it would refuse the store's rewrite.
    const QByteArray contents(int(qMin<qint64>(info.size(), 1 << 20)) + 4096, '\n');
    if (probe.write(contents) != contents.size() || !probe.flush()) {
        return probe.errorString();
    }
    // The folder may take new files while the settings file itself is read-only.
    if (info.exists()) {
        QFile existing(fileName);
        if (!existing.open(QIODevice::ReadWrite)) {
            return existing.errorString();
        }
    }
    // Every probe passed, so only the store's own failure is left to report.
    return QStringLiteral("the settings store could not save them");
}

} // namespace

QString whySettingsAreNotKept(QSettings& settings) {
    settings.sync();
    if (settings.isWritable() && settings.status() != QSettings::AccessError) {
        return QString();
    }
    return systemReason(settings.fileName());
}

QString settingsNotKeptText(const QString& fileName, const QString& reason) {
    return QStringLiteral("Settings changed during this run will not be kept.\n\n"
                          "The settings file\n%1\ncannot be written: %2.")
        .arg(QDir::toNativeSeparators(fileName), reason);
}

void SettingsLossNotice::tellWhenShown(const QString& fileName, const QString& reason, QWidget& window) {
    if (reason.isEmpty() || told) {
        return;
    }
    told = true;
    const QString text = settingsNotKeptText(fileName, reason);
    QWidget* over = &window;
    // The window is the timer's context, so a window destroyed before the loop runs drops the box.
    QTimer::singleShot(0, over, [over, text] { QMessageBox::warning(over, QStringLiteral("Morvane"), text); });
}

void SettingsLossNotice::check(QSettings& settings, QWidget* over) {
    if (told) {
        return;
    }
    const QString reason = whySettingsAreNotKept(settings);
    if (reason.isEmpty()) {
        return;
    }
    told = true;
    const QString text = settingsNotKeptText(settings.fileName(), reason);
    if (!boxgate::diverted(QStringLiteral("Morvane"), text)) {
        QMessageBox::warning(over, QStringLiteral("Morvane"), text);
    }
}
