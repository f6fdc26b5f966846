#ifndef ANALYSISCURSOR_H
#define ANALYSISCURSOR_H

#include <QVector>

// Which variant a cursor is; by convention each class gets its own value.
enum AnalysisCursorType_t : int {
    AnalysisCursorGapFree = 0,
    AnalysisCursorGapFreeAllReps = 1,
    AnalysisCursorGapFreeInfReps = 2,
    AnalysisCursorGapFreeInfAllReps = 3,
    AnalysisCursorEpisodic = 4,
    AnalysisCursorEpisodicAllReps = 5,
    AnalysisCursorEpisodicAllSweeps = 6,
    AnalysisCursorEpisodicAllRepsAllSweeps = 7
};

// Where an online analysis finds one of its time points: the occurrences (item, repetition,
// sweep) that the cursor marks and how far into them it lies. A consumer converts the delays
// with setSamplingRate, which writes the cursor: each consumer thread works on its own copies
// (copyAnalysisCursors), never on cursors another thread reads.
class AnalysisCursor {
public:
    explicit AnalysisCursor(AnalysisCursorType_t type);
    // Same type, indices and delays; the sample delays stay 0 until setSamplingRate.
    explicit AnalysisCursor(const AnalysisCursor* other);
    virtual ~AnalysisCursor() = default;

    virtual bool checkTuple(int item, int repetition, int sweep) const = 0;
    // Samples from the start of the matched occurrence; 0 for an index outside the delays.
    virtual int getSampleDelay(int repetition, int sweep) const = 0;

    void setDelays(QVector<double> delays);
    QVector<double> getDelays() const;
    // Delays in seconds times rate (samples per second), to the nearest integer; halves go
    // up (towards positive infinity).
    void setSamplingRate(double rate);

    AnalysisCursorType_t type;
    int item = 0;
    int repetition = 0;
    int sweep = 0;
    QVector<double> delays;    // s
    QVector<int> sampleDelays; // as long as delays

protected:
    int sampleDelayAt(int index) const;
};

#endif
