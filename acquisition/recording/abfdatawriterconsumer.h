#ifndef ABFDATAWRITERCONSUMER_H
#define ABFDATAWRITERCONSUMER_H

#include <QElapsedTimer>

#include <atomic>
#include <memory>
#include <vector>

#include "abf.h"
#include "datawriterconsumer.h"
#include "samplecodes.h"
#include "sweepbook.h"

// The ABF 2 recorder: 16-bit samples, a synch array for episodic files, and the tags. The run
// converts and appends the samples; the GUI thread opens, tags, finalises and deletes files,
// always with no run going, except tags, which the writer takes from any thread.
class AbfDataWriterConsumer : public DataWriterConsumer {
    Q_OBJECT

public:
    AbfDataWriterConsumer(DeviceDataProducer* producer, unsigned int currentChannels, unsigned int voltageChannels);
    // Stops the run and ends the file, a gap-free file kept open for a continuation included.
    ~AbfDataWriterConsumer() override;

    // Longest time between header refreshes of a file receiving samples. A killed program
    // loses what came after the last refresh and what the recorder had not yet taken: half a
    // second keeps the two together well within one.
    static constexpr int RefreshIntervalMs = 500;

    // Frames the run has taken for the open file, written or waiting: where a tag marked now
    // goes, and where an ending now would cut. Any thread.
    qint64 takenFrames() const { return framesTaken.load(); }

protected:
    bool openFile() override;
    void manageConsumptionEnd() override;
    bool hasOpenFile() const override { return writer != nullptr; }
    qint64 tagTimeOfFrames(qint64 frames) const override;
    qint64 currentTagTime() const override;
    void writeTag(const RecordingTag_t& tag) override;

    // Steps of the run.
    void startConsuming() override;
    void consumeChunk(const QVector<double>& chunk, const WalkPosition& at) override;
    void sweepChanged(int sweep) override;
    void itemEnded(const WalkPosition& at) override;
    void walkDone() override;
    void deviceEndedProtocol(const WalkPosition& at) override;
    void ringOverrun() override;
    void endConsuming() override;

private:
    void writeFrames(const double* values, int frames);
    // Appends the codes gathered so far to the file; false when the run failed on it.
    bool writePending();
    // Appends `samples` codes, as many whole blocks of them as the disk takes; how many.
    int writeCodes(const int16_t* codes, int samples);
    // The pending codes, then the header, in a file still at its path; the run fails otherwise.
    void refresh();
    void storeSynchEntry(const SynchEntry_t& entry);
    // The walk read the tuple `at` to its end: when no shown tuple follows in its sweep, the
    // sweep's shown part is complete.
    void shownTupleRead(const WalkPosition& at);
    // Samples of the whole sweep `sweep` (from 0), as the protocol's durations give them.
    qint64 expectedSweepSamples(int sweep);
    // The last sweep's entry, or, for a sweep cut short, its samples kept or dropped. What it
    // decided stays in lastSweep.
    void endSweeps();
    // Whether the ended file is told of a cut last sweep: one none of whose samples reached a
    // file left without its table of sweeps is no cut, the one trace simply ending before it.
    bool lastSweepCut() const;
    // The labbook's line of a cut last sweep, kept or dropped.
    void noteCutSweep();
    // What became of the ended file, for the box of a failed recording.
    EndedFile_t endedFile() const;
    // The samples of the file being finalised, which had no room left for its table of
    // sweeps: one gap-free trace, and where its sweeps lie in it.
    QString traceDescription() const;
    // Sweeps the ended file keeps.
    int sweepsKept() const;
    // `failed`: the run failed, and says so itself. `held`: no place could take the file,
    // which is held open instead of completed; `heldEnd` says what became of the recording.
    void endFile(RecordingFileEnd_t end, bool failed, bool held,
                 HeldRecordings::RecordingEnd_t heldEnd = HeldRecordings::EndedWithProtocol);
    // A tag or sweep the file cannot hold: said once per file.
    void reportRefusal();
    // Run or GUI thread, whichever uses the writer. When the open file was removed with its
    // folder, the whole file is written anew into the first of the recovery places that holds
    // it, the recording going on there; false when none did (why in lostReason). A file moved
    // elsewhere is followed.
    bool keepFileReachable();
    // Run thread: the file was lost with its folder and no place took it; the run fails.
    void loseFile();

    // Codes waiting for the file: written a few hundred KiB at a time, at the latest by the
    // next refresh, sweep change or run end.
    std::vector<int16_t> sampleBuffer;
    int pendingSamples = 0;
    std::unique_ptr<ABF> writer;
    // Frames in the file, and frames taken (in the file or waiting); the second is read by tag
    // marks while the run raises it.
    std::atomic<qint64> framesWritten{0};
    std::atomic<qint64> framesTaken{0};
    SweepBook sweeps;
    // The open sweep's index (run thread, read once the run is over), and the end of the
    // last file.
    int sweepNow = 0;
    LastSweep_t lastSweep;
    // The open file's protocol shows each sweep as long as the first.
    bool sweepsOfOneLength = true;
    RecordedChannels layout;
    int blockCapacity = 0;
    QElapsedTimer sinceRefresh;
    bool runWriting = false;
    std::atomic<bool> synchRefused{false};
    bool refusalReported = false;
    // The last file ended: deleted for want of samples; finalised without its table of
    // sweeps, or of tags, for want of room.
    bool fileDeleted = false;
    bool sweepsLeftOut = false;
    bool tagsLeftOut = false;
    // Where the sweeps lie in the one trace of a file without its table of sweeps.
    QString trace;
    // Set before the run fails for a file lost with its folder; read once the run is over.
    QString lostReason;
    // The run is ending (the protocol's end, a stop or a newer protocol), and whether the file
    // was lost before that, while the protocol went on; read once the run is over.
    bool runEnding = false;
    bool lostWhileRunning = false;
};

#endif
