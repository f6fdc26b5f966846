// One preview update without widgets: interpretation, draw walk and time line of an episodic
// protocol of 100 sweeps. Dragging a value in the editor runs one per change, so it must
// stay well above 100 per second.
#include <benchmark/benchmark.h>

#include <QVector>

#include "editoritemids.h"
#include "editoritemview.h"
#include "previewwalk.h"
#include "protocolinterpretation.h"
#include "protocolsections.h"

namespace {

QVector<EditorItemView> editorItems() {
    QVector<EditorItemView> items;
    for (int i = 0; i < 12; i++) {
        EditorItemView step;
        step.type = EditorItemIds::VStepTStep;
        step.x0 = -60.0 + 10.0 * i;
        step.xStep = 0.5;
        step.t0 = 5.0;
        step.tStep = 0.1;
        items.append(step);
    }
    EditorItemView repeat;
    repeat.type = EditorItemIds::VRepeatWithSteps;
    repeat.itemNum = 3;
    repeat.repsNum = 19; // "Repetitions" 20
    repeat.applySteps = true;
    items.append(repeat);
    EditorItemView sine;
    sine.type = EditorItemIds::VSin;
    sine.x0 = 0.0;
    sine.xAmp = 20.0;
    sine.freq = 100.0;
    items.append(sine);
    return items;
}

void preview_walk(benchmark::State& state) {
    const QVector<EditorItemView> items = editorItems();
    PreviewWalkInput input;
    input.hold = -70.0;
    input.sweeps = 100;
    input.windowMin = -1000.0;
    input.windowMax = 1000.0;
    input.minDuration = 0.02;
    int sections = 0;
    for (auto _ : state) {
        const ProtocolInterpretation interpretation = interpretEditorItems(items, input.hold, false, 1000000u);
        PreviewWalk walk = walkPreview(interpretation.items, input);
        sections = walk.sections->getSections().size();
        benchmark::DoNotOptimize(walk.curves.data());
    }
    state.counters["updates"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["sections"] = sections;
}

} // namespace

BENCHMARK(preview_walk)->Unit(benchmark::kMillisecond);
