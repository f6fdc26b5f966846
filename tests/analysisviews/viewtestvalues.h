#ifndef VIEWTESTVALUES_H
#define VIEWTESTVALUES_H

// Values the analysis view tests share: the locales they format in, the missing and lowest
// values, and the membrane test's warning lines.
#include <QLocale>
#include <QString>

#include <cmath>
#include <limits>

// Each test file its own copies, as if written in it.
namespace {

const QLocale enUS(QLocale::English, QLocale::UnitedStates);
const QLocale deDE(QLocale::German, QLocale::Germany);
const double nan = std::nan("");
const double lowest = std::numeric_limits<double>::lowest();

const QString lowResistance = "\n- low resistance estimated. Capacitance\n  estimation might be unreliable";
const QString pipetteOff = "\n- compensate pipette before estimating\n  membrane parameters";

} // namespace

#endif
