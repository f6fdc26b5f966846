#include "sweepbook.h"

void SweepBook::startFile() {
    sweepOpen = false;
    sweepWriteFailed = false;
    shownRead = false;
    sweepStart = 0;
    samplesInSweep = 0;
    entriesNum = 0;
    firstLength = 0;
    equalLengths = true;
}

void SweepBook::samplesArrive(qint64 framesWritten) {
    if (!sweepOpen) {
        sweepOpen = true;
        sweepWriteFailed = false;
        shownRead = false;
        sweepStart = framesWritten;
        samplesInSweep = 0;
    }
}

bool SweepBook::closeSweep(SynchEntry_t& entry) {
    if (sweepWriteFailed) {
        return false;
    }
    const bool got = sweepOpen && samplesInSweep > 0;
    sweepOpen = false;
    if (got) {
        firstLength = entriesNum == 0 ? samplesInSweep : firstLength;
        equalLengths = equalLengths && samplesInSweep == firstLength;
        entry = SynchEntry_t{entriesNum++, sweepStart, samplesInSweep};
    }
    return got;
}

LastSweep_t SweepBook::lastSweep(bool lengthsFixed, qint64 expected) const {
    LastSweep_t last;
    // A sweep whose first write failed is cut at none of its samples.
    if (!sweepOpen || (samplesInSweep == 0 && !sweepWriteFailed)) {
        return last;
    }
    last.present = true;
    last.entry = SynchEntry_t{entriesNum, sweepStart, samplesInSweep};
    const bool likeTheFirst = lengthsFixed && entriesNum > 0 && equalLengths;
    last.whole = likeTheFirst ? firstLength : expected;
    // A sweep as long as those before it is whole, even when the walk had yet to see its end.
    // Nor is one that holds all the protocol gives it, even unread to its end.
    last.cut = sweepWriteFailed
               || (likeTheFirst ? samplesInSweep < firstLength : !shownRead && !(expected > 0 && samplesInSweep >= expected));
    last.kept = samplesInSweep > 0 && (!last.cut || !likeTheFirst);
    return last;
}
