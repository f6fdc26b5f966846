#ifndef SWEEPBOOK_H
#define SWEEPBOOK_H

#include <QtGlobal>

// The synch entries of an episodic recording: one per sweep that received samples, starting
// at the frame count where its first samples arrived and as long as its samples. Used by the
// recorder's thread during a run and by the GUI thread once the run is over.
struct SynchEntry_t {
    int index = 0;
    qint64 start = 0;  // frames
    qint64 length = 0; // samples (frames × channels)
};

class SweepBook {
public:
    // A new file: no entries, no sweep open.
    void startFile();
    // Samples of the present sweep arrive while `framesWritten` frames are in the file.
    void samplesArrive(qint64 framesWritten);
    void written(qint64 samples) { samplesInSweep += samples; }
    // The walk leaves the present sweep (or the file ends): its entry, when it got samples.
    bool closeSweep(SynchEntry_t& entry);
    // At the file's end: the present sweep, when it got samples but fewer than the sweeps
    // before it, which are all of one length (`whole` samples). Nothing is closed.
    bool cutSweep(SynchEntry_t& entry, qint64& whole) const;

    int entries() const { return entriesNum; }

private:
    bool sweepOpen = false;
    qint64 sweepStart = 0;
    qint64 samplesInSweep = 0;
    int entriesNum = 0;
    // Length of the first closed sweep, and whether every closed sweep has it.
    qint64 firstLength = 0;
    bool equalLengths = true;
};

#endif
