/*
 * Builds step items, whose level and hold time each grow by a step per pass, and the hold and rest
 * variants that reuse them. Durations come in three forms: one pass (t0), the nth pass, and the
 * sum over all passes, the last using the base item's passes() and applySteps.
 */
#include "protocolxsteptstepitem.h"

#include "editoritemview.h"

ProtocolXStepTStepItem::ProtocolXStepTStepItem(const EditorItemView& item, double offset, int nextItem)
    : ProtocolXStepTStepItem(item.x0 + offset, item.xStep, item.t0, item.tStep, ProtocolItemStep, nextItem,
                             item.visible) {}

ProtocolXStepTStepItem::ProtocolXStepTStepItem(double x0, double xStep, double t0, double tStep,
                                               ProtocolItemType_t type, int nextItem, bool visible)
    : ProtocolItem(type, nextItem, visible), x0(x0), xStep(xStep), t0(t0), tStep(tStep) {}

ProtocolXStepTStepItem::ProtocolXStepTStepItem(const ProtocolItem* source)
    : ProtocolXStepTStepItem(source, source->nextItem) {}

ProtocolXStepTStepItem::ProtocolXStepTStepItem(const ProtocolItem* source, int nextItem)
    : ProtocolItem(*source), x0(0.0), xStep(0.0), t0(0.0), tStep(0.0) {
    this->nextItem = nextItem;
    // A source of another class keeps its links but has no step values to give.
    if (const auto* step = dynamic_cast<const ProtocolXStepTStepItem*>(source)) {
        x0 = step->x0;
        xStep = step->xStep;
        t0 = step->t0;
        tStep = step->tStep;
    }
}

double ProtocolXStepTStepItem::duration(bool force) const {
    return counts(force) ? t0 : 0.0;
}

double ProtocolXStepTStepItem::duration(int n, bool force) const {
    // n counts passes from 1: n = 3, t0 = 10 and tStep = 5 give 20 ms.
    return counts(force) ? (n - 1) * tStep + t0 : 0.0;
}

double ProtocolXStepTStepItem::maxDuration(int n, bool force) const {
    // With a zero or negative tStep the first pass is the longest, so t0 alone bounds the passes.
    return tStep > 0.0 ? duration(n, force) : duration(force);
}

double ProtocolXStepTStepItem::totalDuration(int n, bool force) const {
    if (!counts(force)) {
        return 0.0;
    }
    // The arithmetic series t0, t0 + tStep, ... over the passes.
    const int m = passes(n);
    // m = 3, t0 = 10 and tStep = 5 give 3 * (10 + 5) = 45, the same as 10 + 15 + 20; without
    // applySteps each pass lasts t0.
    return m * (t0 + (applySteps ? (m - 1) * tStep * 0.5 : 0.0));
}

void ProtocolXStepTStepItem::applyPNScaling(double a, double b, double hold, double leak) {
    x0 = (x0 - hold) * a / b + leak;
    xStep = a * xStep / b;
}

ProtocolXHoldItem::ProtocolXHoldItem(const EditorItemView& item, int nextItem)
    : ProtocolXStepTStepItem(item, 0.0, nextItem) {}

ProtocolXRestItem::ProtocolXRestItem(double level, double duration, int nextItem)
    : ProtocolXStepTStepItem(level, 0.0, duration, 0.0, ProtocolItemStep, nextItem, false) {}
