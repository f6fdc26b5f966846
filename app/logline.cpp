/*
 * Formats log messages as UTF-8 output lines with a level prefix.
 */
#include "logline.h"

QString logPrefix(QtMsgType type) {
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("Debug:    ");
    case QtInfoMsg:
        return QStringLiteral("Info:     ");
    case QtCriticalMsg:
        return QStringLiteral("Critical: ");
    case QtWarningMsg:
    // The prefixes are padded to one width so that messages line up; warnings and fatal messages
    // get none.
    case QtFatalMsg:
        break;
    }
    return QString();
}

QByteArray logLine(QtMsgType type, const QString& message) {
    return (logPrefix(type) + message).toUtf8() + '\n';
}
