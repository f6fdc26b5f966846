#ifndef CSVLOCALE_H
#define CSVLOCALE_H

#include <QLocale>
#include <QString>

// The locale CSV numbers are written in: the system locale without digit grouping (a group
// separator would split or corrupt cells), or the C locale when the cell separator is the
// system's decimal point.
QLocale csvLocale(const QLocale& system, const QString& separator);

#endif
