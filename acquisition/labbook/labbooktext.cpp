/*
 * Turns a timed note into one labbook line, its line breaks flattened to blanks.
 */
#include "labbooktext.h"

#include <QRegularExpression>

namespace LabbookText {

QString noteLine(const QTime& time, const QString& note) {
    // CRLF is tried first, so it becomes one blank, not two.
    static const QRegularExpression lineBreak("\r\n|\r|\n");
    QString oneLine = note;
    oneLine.replace(lineBreak, " ");
    return time.toString("hh:mm:ss ") + oneLine + '\n';
}

} // namespace LabbookText
