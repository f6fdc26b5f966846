#include "sweepbook.h"

void SweepBook::startFile() {
    sweepOpen = false;
    sweepStart = 0;
    samplesInSweep = 0;
    entriesNum = 0;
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
        entry = SynchEntry_t{entriesNum++, sweepStart, samplesInSweep};
    }
    return got;
}
