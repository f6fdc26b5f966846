#include "labbooktext.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

namespace LabbookText {

QString noteLine(const QTime& time, const QString& note) {
    static const QRegularExpression lineBreak("\r\n|\r|\n");
    QString oneLine = note;
    oneLine.replace(lineBreak, " ");
    return time.toString("hh:mm:ss ") + oneLine + '\n';
}

QString newestFirst(QTextStream& in) {
    QStringList lines;
    int length = 0;
    QString line;
    while (in.readLineInto(&line)) {
        length += line.size() + 1;
        lines.append(line);
    }
    QString text;
    text.reserve(length);
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        text += *it;
        text += '\n';
    }
    return text;
}

} // namespace LabbookText
