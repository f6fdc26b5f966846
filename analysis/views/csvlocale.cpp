#include "csvlocale.h"

QLocale csvLocale(const QLocale& system, const QString& separator) {
    QLocale locale = separator == QString(system.decimalPoint()) ? QLocale::c() : system;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}
