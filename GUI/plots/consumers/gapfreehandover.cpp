/*
 * Keeps two full screen copies, `shared` and `display`, each holding a time axis and one
 * `ScreenPoints` buffer per channel. The consumer thread writes into `shared` and widens a single
 * dirty range [dirtyFrom, dirtyTo). `take` copies a new axis and the dirty range into `display`
 * under the mutex and records what it took. The GUI thread can then repaint just that part from
 * `display`.
 */
#include "gapfreehandover.h"

#include <algorithm>

#include "screenaxis.h"

GapFreeHandover::Screen::Screen(int voltageChannels, int currentChannels) : axis(new double[ScreenPoints]()) {
    for (int i = 0; i < voltageChannels + currentChannels; i++) {
        // Buffers start zeroed. The first `voltageChannels` buffers become voltage views and the
        // rest become current views.
        buffers.emplace_back(new double[ScreenPoints]());
        (i < voltageChannels ? voltageViews : currentViews).append(buffers.back().get());
    }
}

GapFreeHandover::GapFreeHandover(int voltageChannels, int currentChannels) :
    shared(voltageChannels, currentChannels), display(voltageChannels, currentChannels) {}

void GapFreeHandover::copyFrames(const QVector<double*>& from, const QVector<double*>& to, int begin, int end) {
    // Copying stops at the shorter list, so channels missing from either side are not copied.
    for (int i = 0; i < from.size() && i < to.size(); i++) {
        std::copy(from[i] + begin, from[i] + end, to[i] + begin);
    }
}

void GapFreeHandover::postAxis(const double* axis, int points) {
    // A negative count becomes 0, and a count over `ScreenPoints` is cut to it.
    points = std::clamp(points, 0, ScreenPoints);
    std::lock_guard<std::mutex> lock(mutex);
    std::copy(axis, axis + points, shared.axis.get());
    shared.points = points;
    axisChanged = true;
}

void GapFreeHandover::postFrames(const QVector<double*>& voltages, const QVector<double*>& currents, int from, int to) {
    from = std::max(from, 0);
    to = std::min(to, ScreenPoints);
    if (from >= to) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex);
    copyFrames(voltages, shared.voltageViews, from, to);
    copyFrames(currents, shared.currentViews, from, to);
    // An empty range means nothing is pending, so the new range replaces it; otherwise both are
    // covered. For example, pending [100,200) and new [50,120) give [50,200). Any positions
    // between two disjoint ranges are copied again from `shared` unchanged.
    if (dirtyFrom >= dirtyTo) {
        dirtyFrom = from;
        dirtyTo = to;
    } else {
        dirtyFrom = std::min(dirtyFrom, from);
        dirtyTo = std::max(dirtyTo, to);
    }
}

bool GapFreeHandover::take() {
    std::lock_guard<std::mutex> lock(mutex);
    const bool changed = axisChanged || dirtyFrom < dirtyTo;
    // The took values change only when something changed, so a take that finds nothing keeps the
    // previous report.
    if (changed) {
        tookNewAxis = axisChanged;
        tookFrom = dirtyFrom;
        tookTo = dirtyTo;
    }
    if (axisChanged) {
        // Only the axis's `points` entries are copied.
        std::copy(shared.axis.get(), shared.axis.get() + shared.points, display.axis.get());
        display.points = shared.points;
        axisChanged = false;
    }
    if (dirtyFrom < dirtyTo) {
        copyFrames(shared.voltageViews, display.voltageViews, dirtyFrom, dirtyTo);
        copyFrames(shared.currentViews, display.currentViews, dirtyFrom, dirtyTo);
        // Setting both ends to 0 marks the range empty for the next post.
        dirtyFrom = dirtyTo = 0;
    }
    return changed;
}
