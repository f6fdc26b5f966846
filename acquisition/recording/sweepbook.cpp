#include "sweepbook.h"

void SweepBook::startFile() {
    sweepOpen = false;
    sweepStart = 0;
    samplesInSweep = 0;
    entriesNum = 0;
    firstLength = 0;
    equalLengths = true;
}

void SweepBook::samplesArrive(qint64 framesWritten) {
    if (!sweepOpen) {
        sweepOpen = true;
        sweepStart = framesWritten;
        samplesInSweep = 0;
    }
}

bool SweepBook::closeSweep(SynchEntry_t& entry) {
    const bool got = sweepOpen && samplesInSweep > 0;
    sweepOpen = false;
    if (got) {
        firstLength = entriesNum == 0 ? samplesInSweep : firstLength;
        equalLengths = equalLengths && samplesInSweep == firstLength;
        entry = SynchEntry_t{entriesNum++, sweepStart, samplesInSweep};
    }
    return got;
}

bool SweepBook::cutSweep(SynchEntry_t& entry, qint64& whole) const {
    if (!sweepOpen || samplesInSweep == 0 || entriesNum == 0 || !equalLengths || samplesInSweep >= firstLength) {
        return false;
    }
    entry = SynchEntry_t{entriesNum, sweepStart, samplesInSweep};
    whole = firstLength;
    return true;
}
