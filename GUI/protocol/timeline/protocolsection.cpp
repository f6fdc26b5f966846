/*
 * Gives a section's duration and a lower bound over all occurrences of its item, looked up through
 * the parent time line; a section without a parent finds none.
 */
#include "protocolsection.h"

#include "protocolsections.h"

#include <algorithm>

double ProtocolSection::duration() const {
    return end - start;
}

double ProtocolSection::minDuration() const {
    // A section with a negative item has no other occurrences to compare with.
    if (item < 0) {
        return duration();
    }
    const ProtocolSection* first;
    const ProtocolSection* second;
    // Within one sweep the extremes are the first and last repetitions; across sweeps, this
    // repetition in the first and last sweeps. repetitions 0 uses repetition 0 for both.
    if (sweeps < 2) {
        first = getSectionByItem(item, 0, 0);
        second = getSectionByItem(item, repetitions >= 1 ? repetitions - 1 : 0, 0);
    } else {
        first = getSectionByItem(item, repetition, 0);
        second = getSectionByItem(item, repetition, sweeps - 1);
    }
    // Only a partial time line lacks one of the two; this occurrence is then the best bound.
    if (first == nullptr || second == nullptr) {
        return duration();
    }
    return std::min(first->duration(), second->duration());
}

ProtocolSection* ProtocolSection::getSectionByItem(int item, int repetition, int sweep) const {
    return parent != nullptr ? parent->getSectionByItem(item, repetition, sweep) : nullptr;
}

void ProtocolSection::setParent(ProtocolSections* sections) {
    parent = sections;
}
