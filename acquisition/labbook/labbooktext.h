#ifndef LABBOOKTEXT_H
#define LABBOOKTEXT_H

#include <QString>
#include <QTime>

// The text of a labbook: one note per line, each "hh:mm:ss " + the note + a line feed.
namespace LabbookText {

// The line of a note written at `time`. Every line break of the note (LF, CRLF or CR)
// becomes one blank, so a note always stays one line of the file.
QString noteLine(const QTime& time, const QString& note);

} // namespace LabbookText

#endif
