#ifndef EPISODICCURVES_H
#define EPISODICCURVES_H

#include <QVector>

#include <vector>

#include "episodichandover.h"

class Curve;
class CurveData;

// The curves of the episodic runs, made, filled and deleted on the GUI thread only, from
// what the consumer's thread handed over. The curve of sweep s and channel i of a kind is
// entry s * (channels of that kind) + i of its list, null until its sweep began.
class EpisodicCurves {
public:
    // What one merge changed, for the window to draw.
    struct Changes {
        // Points [from, to) were added to the curves of `sweep`; `created` when the sweep's
        // curves were made by this merge.
        struct Sweep {
            int sweep;
            bool created;
            int from;
            int to;
        };
        // The lists were laid out for a new run: the earlier curves are gone.
        bool newRun = false;
        // The run ended.
        bool finished = false;
        // In the order they were touched.
        std::vector<Sweep> sweeps;
    };

    EpisodicCurves(QVector<Curve*>& currents, QVector<Curve*>& voltages, int currentChannels, int voltageChannels);
    ~EpisodicCurves();
    EpisodicCurves(const EpisodicCurves&) = delete;
    EpisodicCurves& operator=(const EpisodicCurves&) = delete;

    Changes merge(const EpisodicHandover::Batch& batch);
    // Detaches and deletes every curve and empties the lists.
    void clear();

private:
    void layOut(int sweeps);
    bool createSweep(int sweep);
    // Appends `frames` frames from `values` to the present sweep's curves.
    void appendFrames(const double* values, int frames);
    Changes::Sweep& touched(Changes& changes, bool created);

    QVector<Curve*>& currents;
    QVector<Curve*>& voltages;
    const int currentChannels;
    const int voltageChannels;
    // The series of the sweep being filled, in frame order (voltages first); empty before a
    // sweep.
    std::vector<CurveData*> filling;
    int sweep = -1;
};

#endif
