#include "protocolsections.h"

ProtocolSections::~ProtocolSections() {
    qDeleteAll(sections);
}

void ProtocolSections::appendSection(ProtocolSection* section) {
    section->setParent(this);
    // The first occurrence of a tuple wins, so a later duplicate never replaces it.
    const Key key{section->item, section->repetition, section->sweep};
    if (!firstIndex.contains(key)) {
        firstIndex.insert(key, sections.size());
    }
    sections.append(section);
}

int ProtocolSections::indexOf(int item, int repetition, int sweep) const {
    return firstIndex.value(Key{item, repetition, sweep}, -1);
}

ProtocolSection* ProtocolSections::getSectionByItem(int item, int repetition, int sweep) const {
    if (item >= 0) {
        const int index = indexOf(item, repetition, sweep);
        return index >= 0 ? sections.at(index) : nullptr;
    }
    // The section that ends sweep - 1 sits just before the first occurrence of sweep.
    const int firstOfSweep = indexOf(0, 0, sweep);
    if (firstOfSweep > 0) {
        return sections.at(firstOfSweep - 1);
    }
    if (firstOfSweep == 0 || sections.isEmpty()) {
        return nullptr;
    }
    ProtocolSection* last = sections.last();
    return qint64(last->sweep) == qint64(sweep) - 1 ? last : nullptr;
}

const QVector<ProtocolSection*>& ProtocolSections::getSections() const {
    return sections;
}
