/*
 * Turns a protocol's name, shortcut and state flags into its list row's text and background
 * colour.
 */
#include "protocolrow.h"

QString protocolRowText(const QString& name, int shortcutIdx) {
    // Example: name "Ramp" with shortcut 2 gives "Ramp (2)".
    return shortcutIdx >= 0 ? name + QStringLiteral(" (%1)").arg(shortcutIdx) : name;
}

QColor protocolRowColour(bool valid, bool inhibited, bool analysesValid, bool triggersWithinLimit) {
    if (!valid || inhibited) {
        return QColor(255, 191, 191);
    }
    if (analysesValid && triggersWithinLimit) {
        return QColor(191, 255, 191);
    }
    return QColor(255, 255, 191);
}
