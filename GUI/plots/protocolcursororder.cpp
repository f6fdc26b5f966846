// Offsets of a protocol cursor and the order of two cursors, from the stored values and the
// time line only (never the dialog's widgets).
#include "protocolcursor.h"

#include "protocolsection.h"

#include <algorithm>

ProtocolSection* ProtocolCursor::instance(int rep, int sweep) const {
    // Null while unbound; the item searched is the stored itemIdx, not the bound section's.
    return section != nullptr ? section->getSectionByItem(itemIdx, rep, sweep) : nullptr;
}

double ProtocolCursor::offsetIn(const ProtocolSection* occurrence) const {
    // A delay from the start is the same in every occurrence; a delay to the end depends on the
    // occurrence's length, e.g. 80 ms long with 20 gives 60.
    if (locationType != LocationToEnd) {
        return locationDelay;
    }
    if (occurrence == nullptr) {
        occurrence = section;
    }
    return (occurrence != nullptr ? occurrence->duration() : 0.0) - locationDelay;
}

double ProtocolCursor::getOffset() const {
    return offsetIn(section);
}

double ProtocolCursor::getOffset(int rep, int sweep) const {
    return offsetIn(instance(rep, sweep));
}

double ProtocolCursor::getAbsoluteOffset() const {
    // Unbound, the marker's own x stands.
    return section != nullptr ? markerX() : getXValue();
}

double ProtocolCursor::getAbsoluteOffset(int rep, int sweep) const {
    // rep and sweep are 0-based. Without the item's first occurrence, the bound position is the
    // answer.
    const ProtocolSection* first = instance(0, 0);
    if (first == nullptr) {
        return getAbsoluteOffset();
    }
    const auto at = [this](const ProtocolSection* s, double base) {
        return locationType == LocationToEnd ? base + s->end - locationDelay : base + s->start + locationDelay;
    };
    if (first->repetitions == 0) {
        // Every pass of an infinite loop lasts as long as the first; the sweep plays no part.
        const ProtocolSection* second = instance(1, 0);
        // Example: passes starting at 100 and 350 give a period of 250, so rep 3 lands 750 after
        // the first pass; with no second pass drawn the period is 0.
        const double period = second != nullptr ? second->start - first->start : 0.0;
        return at(first, rep * period);
    }
    const ProtocolSection* occurrence = instance(rep, sweep);
    if (occurrence == nullptr) {
        occurrence = section;
    }
    if (first->sweeps < 2) {
        // A single sweep adds no sweep offset.
        return at(occurrence, 0.0);
    }
    // Sweep durations grow by the same amount from sweep to sweep: the ends of sweeps 0 and 1
    // give the start of any sweep.
    const ProtocolSection* end0 = first->getSectionByItem(-1, 0, 1);
    const ProtocolSection* end1 = first->getSectionByItem(-1, 0, 2);
    double base = 0.0;
    if (end0 != nullptr && end1 != nullptr) {
        const double s = sweep;
        // Sum of the lengths of sweeps 0..s-1 growing by a fixed step: with ends at 1000 and 1200,
        // sweep 3 starts at 3*1000 + 3*200 = 3600, i.e. 1000 + 1200 + 1400. Missing ends leave the
        // base at 0.
        base = s * end0->end + (s * (s - 1.0) / 2.0) * (end1->end - end0->end);
    }
    return at(occurrence, base);
}

bool ProtocolCursor::oneSweep() const {
    // Last counts as one sweep, as its number is already stored.
    return sweepType != ChoiceAll;
}

bool ProtocolCursor::oneRepetition() const {
    return repetitionType != ChoiceAll;
}

// A "Last" choice has already set its stored number, so only "All" against a number matters.
bool ProtocolCursor::precedes(ProtocolCursor* other) const {
    // Both fixed: the earlier sweep wins; the same sweep compares inside it.
    if (oneSweep() && other->oneSweep()) {
        if (sweepNumber != other->sweepNumber) {
            return sweepNumber < other->sweepNumber;
        }
        return precedesLoopLevel(other, other->sweepNumber - 1);
    }
    if (oneSweep()) {
        // This in one sweep, other in all: true only if this is sweep 1 and precedes there.
        return sweepNumber < 2 && precedesLoopLevel(other, sweepNumber - 1);
    }
    if (other->oneSweep()) {
        // Other fixed, this in all: other's sweep must be at least this cursor's sweep count, and
        // the pair is compared in other's sweep.
        return other->sweepNumber >= getSweepsNum() && precedesLoopLevel(other, other->sweepNumber - 1);
    }
    // Both in all sweeps: every sweep must agree; with no sweeps counted the loop is empty and the
    // answer true.
    for (int sweep = 0; sweep < getSweepsNum(); ++sweep) {
        if (!precedesLoopLevel(other, sweep)) {
            return false;
        }
    }
    return true;
}

bool ProtocolCursor::precedesLoopLevel(ProtocolCursor* other, int sweep) const {
    // Different loops are ordered by their loop index alone.
    if (getLoopIdx() != other->getLoopIdx()) {
        return getLoopIdx() < other->getLoopIdx();
    }
    if (oneRepetition() && other->oneRepetition()) {
        if (repetitionNumber != other->repetitionNumber) {
            return repetitionNumber < other->repetitionNumber;
        }
        return precedesItemLevel(other, sweep, other->repetitionNumber - 1);
    }
    if (oneRepetition()) {
        return repetitionNumber < 2 && precedesItemLevel(other, sweep, repetitionNumber - 1);
    }
    if (other->oneRepetition()) {
        const int count = getRepetitionsNum();
        // This in all passes: an endless loop, or other in an earlier pass, means no; other past
        // the last pass means yes without comparing.
        if (count == 0 || other->repetitionNumber < count) {
            return false;
        }
        return other->repetitionNumber > count || precedesItemLevel(other, sweep, other->repetitionNumber - 1);
    }
    // An endless loop counts 0 passes, so the shared count may be 0; at least the first pass is
    // compared.
    int shared = std::min(getRepetitionsNum(), other->getRepetitionsNum());
    if (shared <= 0) {
        shared = 1;
    }
    for (int rep = 0; rep < shared; ++rep) {
        if (!precedesItemLevel(other, sweep, rep)) {
            return false;
        }
    }
    return true;
}

bool ProtocolCursor::precedesItemLevel(ProtocolCursor* other, int sweep, int rep) const {
    if (itemIdx != other->itemIdx) {
        return itemIdx < other->itemIdx;
    }
    // Same item: offsets are compared in the same occurrence; equal offsets count as preceding.
    return getOffset(rep, sweep) <= other->getOffset(rep, sweep);
}

bool ProtocolCursor::sameRepetitions(ProtocolCursor* other) const {
    if (oneSweep() && other->oneSweep()) {
        if (sweepNumber != other->sweepNumber) {
            return false;
        }
    } else if (oneSweep() != other->oneSweep()) {
        // The cursor in all sweeps must have at most one for them to share.
        const ProtocolCursor* all = oneSweep() ? other : this;
        if (all->getSweepsNum() > 1) {
            return false;
        }
    }
    return sameRepetitionsLoopLevel(other);
}

bool ProtocolCursor::sameRepetitionsLoopLevel(ProtocolCursor* other) const {
    if (getLoopIdx() == other->getLoopIdx()) {
        if (!oneRepetition() && !other->oneRepetition()) {
            return getRepetitionsNum() == other->getRepetitionsNum();
        }
        if (oneRepetition() != other->oneRepetition()) {
            const ProtocolCursor* all = oneRepetition() ? other : this;
            // One pass against all passes matches only when the loop has a single pass.
            return all->getRepetitionsNum() == 1;
        }
        return true;
    }
    // In different loops, a cursor spans when it takes all passes of a loop that does not have
    // exactly one; an endless loop counts 0 and spans.
    const bool thisSpans = !oneRepetition() && getRepetitionsNum() != 1;
    const bool otherSpans = !other->oneRepetition() && other->getRepetitionsNum() != 1;
    return !thisSpans && !otherSpans;
}
