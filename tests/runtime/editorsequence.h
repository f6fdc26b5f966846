/*
 * Builds EditorItemView values for the tests, each helper setting only the fields its item kind
 * uses and leaving the rest at their defaults. Stimulus helpers go through stimulus(), which sets
 * the type, the level x0, the time t0 and visibility. Sequence helpers (repeat, repeat with steps,
 * infinite repeat and P/N) set how many preceding items they cover and their repetition and rest
 * fields.
 */
#ifndef EDITORSEQUENCE_H
#define EDITORSEQUENCE_H

// Editor item views as the protocol editor's items would give them.
#include "editoritemids.h"
#include "editoritemview.h"

namespace editor {

inline EditorItemView stimulus(int type, double x0, double t0, bool visible = true) {
    EditorItemView item;
    item.type = type;
    item.x0 = x0;
    item.t0 = t0;
    item.visible = visible;
    return item;
}

inline EditorItemView step(double x0, double t0 = 10, bool visible = true) {
    return stimulus(EditorItemIds::VStep, x0, t0, visible);
}

inline EditorItemView hold(double x0, double t0 = 10) {
    return stimulus(EditorItemIds::VHold, x0, t0);
}

inline EditorItemView ramp(double x0, double xFinal, double t0 = 10) {
    EditorItemView item = stimulus(EditorItemIds::IRamp, x0, t0);
    item.xFinal = xFinal;
    return item;
}

inline EditorItemView sine(double x0, double xAmp, double hertz) {
    EditorItemView item = stimulus(EditorItemIds::VSin, x0, 0);
    item.xAmp = xAmp;
    item.freq = hertz;
    return item;
}

// "Repetitions" as the user sets it; the item answers one less.
inline EditorItemView repeat(int items, int repetitions, double restTime = 0, double restLevel = 0) {
    EditorItemView item;
    item.type = EditorItemIds::VRepeat;
    item.itemNum = items;
    // repeat(2, 3) stores 2 here, while the runtime items the interpretation tables expect for it
    // carry 3.
    item.repsNum = repetitions - 1;
    item.restTime = restTime;
    item.restStimulus = restLevel;
    return item;
}

inline EditorItemView repeatWithSteps(int items, int repetitions) {
    EditorItemView item = repeat(items, repetitions);
    item.type = EditorItemIds::IRepeatWithSteps;
    item.applySteps = true;
    return item;
}

inline EditorItemView infiniteRepeat(int items) {
    // Built from repeat(items, 0), so repsNum is left at -1 and only the type changes.
    EditorItemView item = repeat(items, 0);
    item.type = EditorItemIds::VInfiniteRepeat;
    return item;
}

struct PN {
    int items = 1;
    int repetitions = 1;
    int scale = 1;
    double leak = 0;
    double restTime = 0;
    bool preceding = false;
    bool reversed = false;
    bool alternating = false;
};

inline EditorItemView pn(const PN& p) {
    EditorItemView item;
    item.type = EditorItemIds::VPN;
    item.itemNum = p.items;
    // Unlike repeat, P/N stores the repetitions as given: pn({2, 4}) stores 4, and the appended
    // runtime copies also carry 4.
    item.repsNum = p.repetitions;
    item.scaleFactor = p.scale;
    item.holdLeak = p.leak;
    item.restTime = p.restTime;
    item.preceding = p.preceding;
    item.reversed = p.reversed;
    item.alternating = p.alternating;
    return item;
}

} // namespace editor

#endif
