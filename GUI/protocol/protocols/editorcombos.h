#ifndef EDITORCOMBOS_H
#define EDITORCOMBOS_H

#include <QString>
#include <QStringList>

class QComboBox;

// Rules shared by the editor's and the property panel's range and rate combos.

// A row offers a choice when its combo holds two or more entries beside a leading "None".
bool comboOffersChoice(int entries, bool startsWithNone);

// The entry of `entries` that a stored range text selects, or -1. The entry with exactly
// that text comes first. Otherwise older files keep their reading: the first entry that
// matches "[1-9]" followed by the rest of the stored text as a case-insensitive pattern.
int matchStoredRange(const QStringList& entries, const QString& stored);

// The texts of a combo's entries; none for a null combo.
QStringList comboEntries(const QComboBox* combo);

#endif
