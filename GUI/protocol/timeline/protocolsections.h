#ifndef PROTOCOLSECTIONS_H
#define PROTOCOLSECTIONS_H

#include "protocolsection.h"

#include <QHash>
#include <QVector>

// The time line of an expanded protocol: sweep by sweep, each sweep in the order the device
// runs its occurrences. Owns its sections. Lookups run once per cursor occurrence on every
// protocol edit, so they go through an index of the first section of each tuple.
class ProtocolSections {
public:
    ProtocolSections() = default;
    ~ProtocolSections();
    ProtocolSections(const ProtocolSections&) = delete;
    ProtocolSections& operator=(const ProtocolSections&) = delete;

    // Takes ownership and sets the section's parent to this time line.
    void appendSection(ProtocolSection* section);
    // item >= 0: the first section of (item, repetition, sweep), or null.
    // item < 0: the last section of sweep - 1 (repetition unused), or null.
    ProtocolSection* getSectionByItem(int item, int repetition, int sweep) const;
    const QVector<ProtocolSection*>& getSections() const;

private:
    struct Key {
        int item;
        int repetition;
        int sweep;
        bool operator==(const Key& other) const {
            return item == other.item && repetition == other.repetition && sweep == other.sweep;
        }
    };
    friend uint qHash(const Key& key, uint seed) {
        const quint64 itemAndRepetition = (quint64(uint(key.item)) << 32) | uint(key.repetition);
        return qHash(itemAndRepetition, seed) ^ (qHash(key.sweep, seed) * 0x9E3779B1u);
    }

    int indexOf(int item, int repetition, int sweep) const;

    QVector<ProtocolSection*> sections;
    QHash<Key, int> firstIndex; // tuple -> index of its first section in the list
};

#endif
