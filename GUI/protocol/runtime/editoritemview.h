#ifndef EDITORITEMVIEW_H
#define EDITORITEMVIEW_H

// What the interpretation reads of one editor item: its type id (EditorItemIds) and the
// values its getters answer. The widget side fills one per editor item, so the runtime
// items and the interpretation never touch a widget. Levels in the editor's stimulus unit
// and prefix, times in ms, the sine frequency in Hz as the editor shows it.
struct EditorItemView {
    int type = 0;
    bool visible = true; // "Receive Data"

    // Stimulus items.
    double x0 = 0.0;
    double xStep = 0.0;
    double t0 = 0.0;
    double tStep = 0.0;
    double xFinal = 0.0;
    double xAmp = 0.0;
    double freq = 0.0;

    // Repeat and P/N items.
    int repsNum = 0; // P/N: "Repetitions"; repeat: "Repetitions" - 1; infinite repeat: -1
    int itemNum = 0; // "Affected items"
    double restStimulus = 0.0;
    double restTime = 0.0; // 0: no rest item
    bool applySteps = false;

    // P/N items only.
    double holdLeak = 0.0;
    int scaleFactor = 1;
    bool preceding = false;
    bool reversed = false;
    bool alternating = false;
};

#endif
