#ifndef PROTOCOLNAMES_H
#define PROTOCOLNAMES_H

#include <QString>
#include <QStringList>

#include <functional>

// Rules for the names of the user's protocols.

// The candidate itself when `taken` lacks it, else the candidate followed by 1, 2, ... : the
// first one free.
QString availableProtocolName(const QString& candidate, const QStringList& taken);
// With `number`, the numbers up to *number are known to be taken; it receives the number used.
QString availableProtocolName(const QString& candidate, const std::function<bool(const QString&)>& taken,
                              int* number = nullptr);

// Whether a name reads back unchanged from a protocol file: not empty, no line break, no
// leading tab and not shaped like a tag. The file writer keeps any other name to one sound
// line, but it would then come back as another name after a restart.
bool isStorableProtocolName(const QString& name);

// "Protocol n", the name the add dialog suggests.
QString defaultProtocolName(int counter);

#endif
