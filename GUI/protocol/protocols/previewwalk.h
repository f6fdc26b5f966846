#ifndef PREVIEWWALK_H
#define PREVIEWWALK_H

#include <QVector>

#include <memory>

#include "itemsprocstatus.h"
#include "protocolitem.h"

class ProtocolSections;

// Curve looks of the preview (the plot's curve types).
enum PreviewPen_t : int {
    PreviewPenSolid = 3,  // a visible item
    PreviewPenDotted = 4, // an item whose data are not received
    PreviewPenDashed = 5  // a visible item in the pass drawn in place of the rest of a run
};

// A curve is split once it holds more than this many points; a sine adds 21, so no curve
// holds more than 1023.
constexpr int PreviewCurveSplit = 1002;

// One curve of the preview: one pen, its points in order. Each curve starts at the last
// point of the one before it in its sweep (the holding level at time 0 for the first).
struct PreviewCurve {
    int pen = PreviewPenSolid;
    double width = 1.0;
    QVector<double> x; // ms from the sweep start
    QVector<double> y; // stimulus unit and prefix
};

struct PreviewWalkInput {
    double hold = 0.0;
    int sweeps = 1;
    double windowMin = 0.0; // allowed levels
    double windowMax = 0.0;
    double minDuration = 0.0; // ms
    // The property panel's small preview: a long run shows its first four passes and its
    // last one, and no time line is built.
    bool minimal = false;
};

struct PreviewWalk {
    QVector<PreviewCurve> curves;
    // One section per drawn occurrence; null in the minimal preview.
    std::unique_ptr<ProtocolSections> sections;
    // 0, or the last failing check: 6 above the window, 7 below it, 8 too short.
    ItemsProcStatus_t status = ItemsProcOk;
    // Lowest and highest level drawn; max() and lowest() when nothing was drawn.
    double minLevel;
    double maxLevel;
};

// Draws every sweep of the runtime items as the device runs them and checks every drawn
// level and duration. A run without end is drawn twice, its second pass dashed.
PreviewWalk walkPreview(const ProtocolItems& items, const PreviewWalkInput& input);

#endif
