#ifndef CSVLOCALE_H
#define CSVLOCALE_H

#include <QLocale>
#include <QString>
#include <QTextStream>

// The locale CSV numbers are written in: the system locale without digit grouping (a group
// separator would split or corrupt cells), or the C locale when the cell separator is the
// system's decimal point.
QLocale csvLocale(const QLocale& system, const QString& separator);

// A number of an export cell: a value not known yet (NaN) leaves the cell empty, so a
// spreadsheet reads it as missing rather than as the text "nan".
struct CsvNumber {
    double value;
};
QTextStream& operator<<(QTextStream& stream, CsvNumber number);

#endif
