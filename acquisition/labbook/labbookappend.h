#ifndef LABBOOKAPPEND_H
#define LABBOOKAPPEND_H

#include <QDateTime>
#include <QString>

// A note the program writes when no labbook dock is there to take it, or nobody is there to
// answer the dock's boxes (before a connection, while the program ends): it goes through the
// run's one writer (RunLabbook) to the end of the labbook the dock shows, or would show. Nothing
// is shown.
namespace LabbookAppend {

// Adds `note` as written at `when`; the system's reason when it could not, else empty. A run
// that keeps no labbook writes nothing and answers empty.
QString note(const QString& note, const QDateTime& when = QDateTime::currentDateTime());

} // namespace LabbookAppend

#endif
