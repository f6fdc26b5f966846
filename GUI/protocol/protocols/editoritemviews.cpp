/*
 * Turns editor drop items into plain EditorItemView values by finding each item's concrete class
 * and copying the getters of that family; editorItemViews does this for a whole list.
 */
#include "editoritemviews.h"

#include "protocoldropxrampitem.h"
#include "protocoldropxrepseqscaleditem.h"
#include "protocoldropxsinitem.h"
#include "protocoldropxsteptstepitem.h"

// The casts are tried as step, ramp, sine, then scaled repeated sequence, and only the first that
// matches is read, so an item of two of these classes is read as the earlier one.
EditorItemView editorItemView(ProtocolDropItem* item) {
    EditorItemView view;
    // The item must not be null; editorItemViews skips nulls, but a direct caller has to do that
    // itself.
    view.type = item->type();
    view.visible = item->hasVisibleData();
    if (auto* step = dynamic_cast<ProtocolDropXStepTStepItem*>(item)) {
        view.x0 = step->getX0();
        view.xStep = step->getXStep();
        view.t0 = step->getT0();
        view.tStep = step->getTStep();
    } else if (auto* ramp = dynamic_cast<ProtocolDropXRampItem*>(item)) {
        view.x0 = ramp->getX0();
        view.xFinal = ramp->getXFinal();
        view.t0 = ramp->getT0();
    } else if (auto* sine = dynamic_cast<ProtocolDropXSinItem*>(item)) {
        view.x0 = sine->getX0();
        view.xAmp = sine->getXAmp();
        view.freq = sine->getFreq();
    } else if (auto* loop = dynamic_cast<ProtocolDropXRepSeqScaledItem*>(item)) {
        view.repsNum = loop->getRepsNum();
        view.itemNum = loop->getItemNum();
        view.restStimulus = loop->getRestStimulus();
        view.restTime = loop->getRestTime();
        view.applySteps = loop->getApplySteps();
        view.holdLeak = loop->getHoldLeak();
        view.scaleFactor = loop->getScaleFactor();
        view.preceding = loop->getPreceding();
        view.reversed = loop->getReversed();
        view.alternating = loop->getAlternating();
    }
    return view;
}

QVector<EditorItemView> editorItemViews(const QVector<ProtocolDropItem*>& items) {
    QVector<EditorItemView> views;
    // Reserved for the whole input, so there is one allocation even when null items make the
    // result shorter than `items`.
    views.reserve(items.size());
    for (ProtocolDropItem* item : items) {
        if (item != nullptr) {
            views.append(editorItemView(item));
        }
    }
    return views;
}
