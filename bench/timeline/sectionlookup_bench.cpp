// Lookups run once per cursor occurrence on every protocol edit; goal: at least 1,000,000
// lookups per second (items per second) on a 100,000-section time line.
#include "protocolsections.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// The time line holds items × repetitions × sweeps = 10 × 100 × 100 = 100,000 sections, appended
// sweep by sweep, then item by item, then repetition by repetition.
constexpr int items = 10;
constexpr int repetitions = 100;
constexpr int sweeps = 100;

// Sections within a sweep are contiguous: each starts where the previous one ended. Time restarts
// at 0 for every sweep, so start times repeat across sweeps. Each section of sweep s lasts 1 + s:
// sweep 0 sections last 1.0, and sweep 99 sections last 100.0, so sweep 99 ends at 1000 × 100 =
// 100,000.
std::unique_ptr<ProtocolSections> bigTimeLine() {
    auto line = std::make_unique<ProtocolSections>();
    for (int sweep = 0; sweep < sweeps; ++sweep) {
        double time = 0.0;
        for (int item = 0; item < items; ++item) {
            for (int repetition = 0; repetition < repetitions; ++repetition) {
                auto* section = new ProtocolSection;
                section->item = item;
                section->repetition = repetition;
                section->repetitions = repetitions;
                section->sweep = sweep;
                section->sweeps = sweeps;
                section->start = time;
                section->end = time + 1.0 + sweep;
                time = section->end;
                line->appendSection(section);
            }
        }
    }
    return line;
}

struct Tuple {
    int item, repetition, sweep;
};

// The fixed seed 7 makes every run look up the same tuples. Item draws include -1 and sweep draws
// include 100, one past the last built sweep, so some lookups ask for sections the line does not
// hold.
std::vector<Tuple> randomTuples(int count) {
    std::mt19937 generator(7);
    std::uniform_int_distribution<int> item(-1, items - 1);
    std::uniform_int_distribution<int> repetition(0, repetitions - 1);
    std::uniform_int_distribution<int> sweep(0, sweeps);
    std::vector<Tuple> tuples(count);
    for (Tuple& t : tuples) {
        t = {item(generator), repetition(generator), sweep(generator)};
    }
    return tuples;
}

void BM_GetSectionByItem(benchmark::State& state) {
    const auto line = bigTimeLine();
    // The 4096 tuples are drawn before the timed loop and cycled in order, so the generator's cost
    // stays out of the measurement.
    const std::vector<Tuple> tuples = randomTuples(4096);
    size_t next = 0;
    for (auto _ : state) {
        const Tuple& t = tuples[next];
        next = (next + 1) % tuples.size();
        benchmark::DoNotOptimize(line->getSectionByItem(t.item, t.repetition, t.sweep));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetSectionByItem);

// Every cursor bounds its delay with minDuration: two lookups each.
void BM_MinDuration(benchmark::State& state) {
    const auto line = bigTimeLine();
    const QVector<ProtocolSection*>& sections = line->getSections();
    int next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sections.at(next)->minDuration());
        // A stride of 7919 lands far from the previous section on every call. The modulo keeps
        // next within the 100,000 sections.
        next = (next + 7919) % sections.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MinDuration);

void BM_BuildTimeLine(benchmark::State& state) {
    for (auto _ : state) {
        // The returned line is a temporary destroyed at the end of this statement, so teardown is
        // timed along with construction.
        benchmark::DoNotOptimize(bigTimeLine());
    }
    // Counts sections built, 100,000 per iteration, so items per second reads as sections appended
    // per second.
    state.SetItemsProcessed(state.iterations() * items * repetitions * sweeps);
}
BENCHMARK(BM_BuildTimeLine)->Unit(benchmark::kMillisecond);

} // namespace
