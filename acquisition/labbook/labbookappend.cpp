#include "labbookappend.h"

#include <QDir>
#include <QFile>

#include "labbookfiles.h"
#include "labbooktext.h"

namespace LabbookAppend {

QString note(const QString& note, const QDateTime& when) {
    const QString folder = LabbookFiles::folder();
    QString path = LabbookFiles::latest(folder);
    if (path.isEmpty()) {
        QDir().mkpath(folder);
        path = LabbookFiles::datedBase(folder, when.date()) + QStringLiteral(".txt");
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return file.errorString();
    }
    const QByteArray line = LabbookText::noteLine(when.time(), note).toUtf8();
    if (file.write(line) != line.size() || !file.flush()) {
        return file.errorString();
    }
    return QString();
}

} // namespace LabbookAppend
