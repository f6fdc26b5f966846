/*
 * Picks free protocol names by appending the smallest free counter to a taken candidate, and
 * checks that a name reads back unchanged through the file format's value line.
 */
#include "protocolnames.h"

#include "krylformat.h"

QString availableProtocolName(const QString& candidate, const QStringList& taken) {
    return availableProtocolName(candidate, [&taken](const QString& name) { return taken.contains(name); });
}

QString availableProtocolName(const QString& candidate, const std::function<bool(const QString&)>& taken,
                              int* number) {
    if (!taken(candidate)) {
        return candidate;
    }
    // With *number at 2 the search starts at the candidate followed by 3; the loop ends only when
    // `taken` rejects a name.
    for (int n = number != nullptr ? *number + 1 : 1;; ++n) {
        const QString name = candidate + QString::number(n);
        if (!taken(name)) {
            if (number != nullptr) {
                *number = n;
            }
            return name;
        }
    }
}

bool isStorableProtocolName(const QString& name) {
    return !name.isEmpty() && kryl::valueLine(name) == name;
}

QString defaultProtocolName(int counter) {
    return QStringLiteral("Protocol %1").arg(counter);
}
