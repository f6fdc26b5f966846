#ifndef GAPFREEHANDOVER_H
#define GAPFREEHANDOVER_H

#include <QVector>

#include <memory>
#include <mutex>
#include <vector>

// The gap-free screen as the GUI thread draws it, and its way over from the consumer's
// thread. The thread copies the positions it wrote since its last post, and a new time axis,
// into a shared copy under a short lock; the GUI thread copies what changed from there into
// the display, its own buffers, under the same lock, and paints the display with no lock
// held. Neither side ever waits for a paint or for drawing, and nothing is allocated after
// construction.
class GapFreeHandover {
public:
    GapFreeHandover(int voltageChannels, int currentChannels);

    // --- consumer thread ---
    // A new time axis of `points` entries.
    void postAxis(const double* axis, int points);
    // Positions [from, to) of every buffer; nothing when the range is empty.
    void postFrames(const QVector<double*>& voltages, const QVector<double*>& currents, int from, int to);

    // --- GUI thread ---
    // Brings the display up to date; true when anything changed.
    bool take();
    // What the last take that changed anything brought: a new time axis, or else the
    // positions [takenFrom, takenTo) of every buffer.
    bool tookAxis() const { return tookNewAxis; }
    int takenFrom() const { return tookFrom; }
    int takenTo() const { return tookTo; }
    double* timeAxis() { return display.axis.get(); }
    QVector<double*>* voltageBuffers() { return &display.voltageViews; }
    QVector<double*>* currentBuffers() { return &display.currentViews; }
    // The points of the latest axis taken.
    int points() const { return display.points; }

private:
    struct Screen {
        Screen(int voltageChannels, int currentChannels);
        std::unique_ptr<double[]> axis;
        std::vector<std::unique_ptr<double[]>> buffers; // voltages first, then currents
        QVector<double*> voltageViews;
        QVector<double*> currentViews;
        int points = 0;
    };
    static void copyFrames(const QVector<double*>& from, const QVector<double*>& to, int begin, int end);

    std::mutex mutex;
    Screen shared;
    bool axisChanged = false;
    int dirtyFrom = 0;
    int dirtyTo = 0;

    Screen display;
    bool tookNewAxis = false;
    int tookFrom = 0;
    int tookTo = 0;
};

#endif
