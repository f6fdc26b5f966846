#ifndef EPISODICHANDOVER_H
#define EPISODICHANDOVER_H

#include <mutex>
#include <vector>

// What the episodic consumer's thread hands to the GUI thread: run starts, sweep starts and
// points, in the order they happened. The thread stages them in a batch of its own and posts
// it under a short lock; the GUI thread takes everything posted so far by swapping batches.
// Neither side ever waits for the other's work, and the emptied batches keep their room, so
// a steady run allocates nothing.
class EpisodicHandover {
public:
    struct Step {
        enum Kind_t { RunStart, SweepStart, Points, RunEnd };
        Kind_t kind;
        int value; // the sweep count of a run, the index of a sweep, the frames of points
    };

    // Points are frames of the time x and then one value per channel, voltages first.
    class Batch {
    public:
        // What was staged before a run start is of no use any more.
        void runStart(int sweeps);
        void sweepStart(int sweep) { steps.push_back({Step::SweepStart, sweep}); }
        void runEnd() { steps.push_back({Step::RunEnd, 0}); }
        // The values of one more frame follow: x, then the channels.
        double* addFrame(int channels);

        bool empty() const { return steps.empty(); }
        void clear();

        std::vector<Step> steps;
        std::vector<double> values;
    };

    // Consumer thread: appends `staged` to what waits for the GUI thread and empties it. A run
    // start drops what the GUI thread has not taken yet: the curves of earlier runs go anyway.
    void post(Batch& staged);
    // GUI thread: everything posted since the last take, in `taken` (emptied first); false
    // when nothing was posted.
    bool take(Batch& taken);

private:
    std::mutex mutex;
    Batch waiting;
};

#endif
