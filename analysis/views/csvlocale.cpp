/*
 * Picks the locale used to write CSV numbers and writes numbers so that a NaN leaves the cell
 * empty.
 */
#include "csvlocale.h"

#include <cmath>

QLocale csvLocale(const QLocale& system, const QString& separator) {
    // E.g. a "," separator with a decimal-comma system locale switches to the C locale's ".".
    QLocale locale = separator == QString(system.decimalPoint()) ? QLocale::c() : system;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

QTextStream& operator<<(QTextStream& stream, CsvNumber number) {
    if (!std::isnan(number.value)) {
        stream << number.value;
    }
    return stream;
}
