#include "editorcombos.h"

#include <QComboBox>
#include <QRegExp>

bool comboOffersChoice(int entries, bool startsWithNone) {
    return entries - (startsWithNone ? 1 : 0) >= 2;
}

int matchStoredRange(const QStringList& entries, const QString& stored) {
    const int exact = entries.indexOf(stored);
    if (exact >= 0) {
        return exact;
    }
    // The pattern older programs looked entries up with: the first character is not
    // compared and the rest is taken as a pattern, unescaped.
    QRegExp pattern(QStringLiteral("[1-9]") + stored.mid(1), Qt::CaseInsensitive);
    if (!pattern.isValid()) {
        return -1;
    }
    for (int i = 0; i < entries.size(); ++i) {
        if (pattern.exactMatch(entries.at(i))) {
            return i;
        }
    }
    return -1;
}

QStringList comboEntries(const QComboBox* combo) {
    QStringList entries;
    if (combo == nullptr) {
        return entries;
    }
    for (int i = 0; i < combo->count(); ++i) {
        entries << combo->itemText(i);
    }
    return entries;
}
