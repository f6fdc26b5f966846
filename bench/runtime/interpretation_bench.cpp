// Every edit of a protocol interprets it whole again and sizes its time axes; goal: at
// least 1,000 interpretations with both totals per second (items per second) of a
// 1000-item protocol.
#include "editoritemids.h"
#include "protocolduration.h"
#include "protocolinterpretation.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

EditorItemView stimulus(int index) {
    EditorItemView item;
    item.x0 = index % 40 - 20;
    item.xStep = 2;
    item.t0 = 5 + index % 7;
    item.tStep = 1;
    item.xFinal = 10;
    item.xAmp = 5;
    item.freq = 100;
    const int kinds[] = {EditorItemIds::VStepTStep, EditorItemIds::VRamp, EditorItemIds::VSin,
                         EditorItemIds::VStep, EditorItemIds::VHold};
    item.type = kinds[index % 5];
    return item;
}

EditorItemView sequence(int type, int items, int repsNum) {
    EditorItemView item;
    item.type = type;
    item.itemNum = items;
    item.repsNum = repsNum;
    item.restTime = 3;
    item.restStimulus = -10;
    return item;
}

// 1000 editor items: steps, ramps, sines and holds, ten repeats with rest items and five
// P/N items (two preceding, two alternating), none covering another's items.
QVector<EditorItemView> protocol() {
    constexpr int count = 1000;
    constexpr int block = 66; // the last item of each block closes a sequence
    std::vector<EditorItemView> items(count);
    int repeats = 0;
    int pns = 0;
    for (int i = 0; i < count; ++i) {
        if (i % block != block - 1 || repeats + pns == 15) {
            items[i] = stimulus(i);
        } else if ((i / block) % 3 == 2 && pns < 5) {
            EditorItemView pn = sequence(EditorItemIds::VPN, 4, 4);
            pn.scaleFactor = 4;
            pn.holdLeak = -80;
            pn.preceding = pns % 2 == 0;
            pn.alternating = pns % 2 == 1;
            items[i] = pn;
            ++pns;
        } else {
            items[i] = sequence(repeats % 2 == 0 ? EditorItemIds::VRepeat : EditorItemIds::VRepeatWithSteps, 5, 3);
            ++repeats;
        }
    }
    return QVector<EditorItemView>(items.begin(), items.end());
}

void interpretation(benchmark::State& state) {
    const QVector<EditorItemView> editorItems = protocol();
    for (auto _ : state) {
        const ProtocolInterpretation result = interpretEditorItems(editorItems, -70, true, 1000000);
        benchmark::DoNotOptimize(gapfreeTotalDuration(result.items));
        benchmark::DoNotOptimize(episodicTotalDuration(result.items, 10));
        if (result.status != ItemsProcOk) {
            state.SkipWithError("the benchmark protocol does not interpret");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(interpretation)->Unit(benchmark::kMicrosecond);

} // namespace
