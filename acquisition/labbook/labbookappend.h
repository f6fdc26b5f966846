#ifndef LABBOOKAPPEND_H
#define LABBOOKAPPEND_H

#include <QDateTime>
#include <QString>

// A note the program writes when no labbook dock is there to take it (before a connection,
// while the program ends): it goes to the end of the labbook modified last, the one the dock
// continues, or to a new labbook of the day when there is none. Nothing is shown.
namespace LabbookAppend {

// Adds `note` as written at `when`; the system's reason when it could not, else empty.
QString note(const QString& note, const QDateTime& when = QDateTime::currentDateTime());

} // namespace LabbookAppend

#endif
