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

// What becomes of the sweep still open when a file ends.
struct LastSweep_t {
    bool present = false; // a sweep got samples and was not closed
    bool cut = false;     // it has fewer samples than a whole sweep
    bool kept = true;     // it stays in the file (else the file ends before it)
    SynchEntry_t entry;
    qint64 whole = 0; // samples of the whole sweep
};

class SweepBook {
public:
    // A new file: no entries, no sweep open.
    void startFile();
    // Samples of the present sweep arrive while `framesWritten` frames are in the file.
    void samplesArrive(qint64 framesWritten);
    void written(qint64 samples) { samplesInSweep += samples; }
    // Samples of the present sweep did not reach the file: it cannot be whole.
    void writeFailed() { sweepWriteFailed = sweepOpen; }
    // The walk has read the present sweep's last shown samples.
    void shownPartRead() { shownRead = sweepOpen; }
    // The walk leaves the present sweep: its entry, when it got samples. A sweep whose
    // samples did not all reach the file stays open, for the file's end to cut.
    bool closeSweep(SynchEntry_t& entry);
    // At the file's end, the sweep still open. It is cut when a write failed; with
    // `lengthsFixed` (every sweep of the protocol as long as the first) and whole sweeps
    // before it, when it is shorter than they are; otherwise when the walk had not read all
    // of it. A cut sweep after whole
    // sweeps of one length is left out, since readers take every sweep as long as the
    // longest; a first sweep, or one of a protocol whose lengths step, is kept as it is.
    // `expected`: the samples of the whole sweep as the protocol gives them, for the note of
    // a sweep with no whole one before it. Nothing is closed.
    LastSweep_t lastSweep(bool lengthsFixed, qint64 expected) const;

    int entries() const { return entriesNum; }
    bool isOpen() const { return sweepOpen; }

private:
    bool sweepOpen = false;
    bool sweepWriteFailed = false;
    bool shownRead = false;
    qint64 sweepStart = 0;
    qint64 samplesInSweep = 0;
    int entriesNum = 0;
    // Length of the first closed sweep, and whether every closed sweep has it.
    qint64 firstLength = 0;
    bool equalLengths = true;
};

#endif
