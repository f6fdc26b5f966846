/*
 * Builds the MathML text pieces that every fit formula shares.
 */
#include "fitformulatext.h"

QString escapedFormulaName(const QString& name) {
    QString escaped = name;
    // Ampersands go first, so the entities added for < and > are not escaped again; "a<b" becomes
    // "a&lt;b".
    escaped.replace('&', QLatin1String("&amp;"));
    escaped.replace('<', QLatin1String("&lt;"));
    escaped.replace('>', QLatin1String("&gt;"));
    return escaped;
}

QString formulaHead(const QString& name) {
    // The invisible m inside mphantom leaves a fixed gap between the name and y.
    return QLatin1String("<mrow>") + QLatin1String("  <mtext>") + escapedFormulaName(name) +
           QLatin1String(":</mtext>") + QLatin1String("  <mphantom>m</mphantom>") + QLatin1String("  <mi>y</mi>") +
           QLatin1String("  <mo>=</mo>");
}

QString formulaNumber(const char* pattern, double value) {
    // QString::arg with a double ignores the locale unless asked for it.
    return QString::fromLatin1(pattern).arg(value, 0, 'g', 3);
}
