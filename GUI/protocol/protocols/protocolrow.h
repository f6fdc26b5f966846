#ifndef PROTOCOLROW_H
#define PROTOCOLROW_H

#include <QColor>
#include <QString>

// How a protocol shows in its list.

// The name, then " (n)" for shortcut n; the name alone without a shortcut (-1).
QString protocolRowText(const QString& name, int shortcutIdx);

// Red when it cannot start (not valid, or inhibited), green when everything it asks for
// works, yellow when an analysis lacks valid cursors or the triggers exceed the device.
QColor protocolRowColour(bool valid, bool inhibited, bool analysesValid, bool triggersWithinLimit);

#endif
