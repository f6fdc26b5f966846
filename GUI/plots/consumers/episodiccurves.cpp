/*
 * Builds the episodic curves on the GUI thread from handed-over batches. `merge` walks the steps
 * in order. A run start deletes all curves and lays out null slots. A sweep start replaces that
 * sweep's curves and gathers their series in `filling`. Points are appended frame by frame to
 * those series, and a run end flags the run finished. The returned `Changes` record each touched
 * sweep with the range of point indices added, so the window can redraw only those.
 */
#include "episodiccurves.h"

#include "curve.h"
#include "curvedata.h"
#include "screenaxis.h"

namespace {
constexpr CurveType_t SweepCurve = 0;
constexpr double SweepPenWidth = 1.0;
} // namespace

EpisodicCurves::EpisodicCurves(QVector<Curve*>& currents, QVector<Curve*>& voltages, int currentChannels,
                               int voltageChannels) :
    currents(currents), voltages(voltages), currentChannels(currentChannels), voltageChannels(voltageChannels) {}

EpisodicCurves::~EpisodicCurves() {
    clear();
}

void EpisodicCurves::clear() {
    for (QVector<Curve*>* list : {&currents, &voltages}) {
        for (Curve* curve : *list) {
            // Slots of sweeps that never began are null and are skipped.
            if (curve) {
                curve->detach();
                delete curve; // and its data
            }
        }
        list->clear();
    }
    // These series belonged to the curves just deleted, so `filling` must be emptied with them.
    filling.clear();
    sweep = -1;
}

void EpisodicCurves::layOut(int sweeps) {
    clear();
    // `fill` resizes the list. For example, 2 current channels and 3 sweeps give 6 null current
    // slots.
    currents.fill(nullptr, currentChannels * sweeps);
    voltages.fill(nullptr, voltageChannels * sweeps);
}

bool EpisodicCurves::createSweep(int newSweep) {
    // The reset comes first, so a rejected index leaves no series, and `merge` then drops later
    // `Points` steps.
    filling.clear();
    sweep = -1;
    // For example, with 2 current channels and 6 slots, sweep 2 needs slots up to index 5: (2+1)*2
    // = 6 ≤ 6 passes, while sweep 3 fails.
    if (newSweep < 0 || (newSweep + 1) * currentChannels > currents.size() ||
        (newSweep + 1) * voltageChannels > voltages.size()) {
        return false;
    }
    // Voltages first, as in the frames.
    const auto create = [this, newSweep](QVector<Curve*>& curves, int channels) {
        for (int i = 0; i < channels; i++) {
            Curve*& slot = curves[channels * newSweep + i];
            // A sweep started again gets fresh curves; the old ones are detached and deleted.
            if (slot) {
                slot->detach();
                delete slot;
            }
            slot = new Curve(SweepCurve, SweepPenWidth);
            auto* data = new CurveData(ScreenPoints);
            slot->setData(data);
            // The order of `filling` matches the values in a frame, voltages then currents, which
            // `appendFrames` relies on.
            filling.push_back(data);
        }
    };
    create(voltages, voltageChannels);
    create(currents, currentChannels);
    sweep = newSweep;
    return true;
}

void EpisodicCurves::appendFrames(const double* values, int frames) {
    // A frame is x followed by one value per series. For example, 1 voltage and 2 current series
    // give frames of 4 doubles, with the x at `values[0]`.
    const int width = 1 + static_cast<int>(filling.size());
    for (int k = 0; k < frames; k++, values += width) {
        for (size_t i = 0; i < filling.size(); i++) {
            filling[i]->append(QPointF(values[0], values[1 + i]));
        }
    }
}

EpisodicCurves::Changes::Sweep& EpisodicCurves::touched(Changes& changes, bool created) {
    // A new entry is made when there is none yet, when the present sweep differs from the last
    // entry's, or when the sweep was just created. `from` and `to` both start at the current size,
    // which is 0 for a new sweep.
    if (changes.sweeps.empty() || changes.sweeps.back().sweep != sweep || created) {
        const int size = filling.empty() ? 0 : static_cast<int>(filling.front()->size());
        changes.sweeps.push_back({sweep, created, size, size});
    }
    return changes.sweeps.back();
}

EpisodicCurves::Changes EpisodicCurves::merge(const EpisodicHandover::Batch& batch) {
    Changes changes;
    const int frameWidth = 1 + currentChannels + voltageChannels;
    const double* values = batch.values.data();
    for (const EpisodicHandover::Step& step : batch.steps) {
        switch (step.kind) {
        case EpisodicHandover::Step::RunStart:
            layOut(step.value);
            // Changes recorded earlier in this batch refer to curves that are now gone, so they
            // are discarded.
            changes = Changes();
            changes.newRun = true;
            break;
        case EpisodicHandover::Step::SweepStart:
            if (createSweep(step.value)) {
                touched(changes, true);
            }
            break;
        case EpisodicHandover::Step::Points:
            // Points without a valid sweep are not drawn, but the value pointer below still moves
            // past them.
            if (sweep >= 0 && !filling.empty()) {
                Changes::Sweep& added = touched(changes, false);
                appendFrames(values, step.value);
                added.to = static_cast<int>(filling.front()->size());
            }
            // The step uses the channel counts: 10 frames of 4 doubles advance 40 values.
            values += static_cast<size_t>(step.value) * frameWidth;
            break;
        case EpisodicHandover::Step::RunEnd:
            changes.finished = true;
            break;
        }
    }
    return changes;
}
