#ifndef NOISEMOMENTS_H
#define NOISEMOMENTS_H

#include <QVector>

// Mean and standard deviation of every channel of a window, in the range units of the data;
// channels in frame order.
struct NoiseMoments {
    QVector<double> voltageMeans;
    QVector<double> voltageStds;
    QVector<double> currentMeans;
    QVector<double> currentStds;
};

// The moments of a window of whole frames (nV voltage values, then nI current values, a frame).
// Each channel is summed as differences from its value in the first frame, so a level far from
// zero keeps its digits and a flat channel gives exactly its value and a deviation of 0. A window
// without a whole frame gives NaN throughout.
NoiseMoments noiseWindowMoments(const QVector<double>& window, int nV, int nI);

#endif
