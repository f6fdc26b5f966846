// Results read on one thread while another runs the window steps and live changes reset the
// analyses: the thread checker build must see no race.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <thread>
#include <vector>

#include "drivenanalysis.h"
#include "histogramconsumer.h"
#include "membranetestconsumer.h"
#include "noisereportconsumer.h"
#include "resistanceestimationconsumer.h"
#include "spectrumconsumer.h"

namespace {

constexpr int Sweeps = 60;

std::vector<double> sweepValues(int frames, int sweep) {
    std::vector<double> values;
    for (int f = 0; f < frames; f++) {
        values.push_back(((f * 7 + sweep) % 13) - 6.0);
        values.push_back(((f * 3 + sweep) % 11) * 10.0);
    }
    return values;
}

// Runs the analysis's passes on a thread while `reader` is called here until they end. Live
// changes come at most once per sweep: a reset in every window would leave no result to read.
template <class C, class Reader>
void raceRun(Driven<C>& analysis, const std::vector<std::pair<int, int>>& places, int items, Reader reader) {
    DriveSetup setup;
    setup.sweeps = Sweeps;
    setup.items = items;
    const auto cursors = beginDriven(analysis, setup, places);
    std::atomic<bool> done{false};
    std::atomic<int> sweepsFed{0};
    std::thread worker([&] {
        for (int sweep = 0; sweep < Sweeps; sweep++) {
            for (int item = 0; item < items; item++) {
                feedTuple(analysis, sweepValues(600, sweep), 2, 50);
            }
            sweepsFed = sweep + 1;
        }
        done = true;
    });
    int k = 0;
    int changedAt = -1;
    do { // at least once, however fast the worker is
        reader(k++);
        if (k % 4 == 0 && sweepsFed != changedAt) {
            changedAt = sweepsFed;
            analysis.onChannelSelected(0);
            analysis.onSamplingRateChanged({1000.0, 5, "Hz"});
            analysis.onCurrentRangeChanged({-200.0, 200.0, 0.01, 1, "A"});
        }
        std::this_thread::yield();
    } while (!done);
    worker.join();
}

TEST(AnalysisResultRace, GetResultWhileWindowsAndResetsRun) {
    {
        Driven<HistogramConsumer> histogram(1, 1);
        int bins = 0;
        raceRun(histogram, {{0, 0}, {0, 1 << 30}}, 1, [&](int) { bins += histogram.getResult().bins; });
        EXPECT_GT(bins, 0);
    }
    {
        Driven<SpectrumConsumer> spectrum(1, 1);
        size_t points = 0;
        raceRun(spectrum, {{0, 0}, {0, 1 << 30}}, 1,
                [&](int) { points += static_cast<size_t>(spectrum.getResult().frequencies.size()); });
        EXPECT_GE(points, 0u);
    }
    {
        // Each result goes out by a queued signal and is read here while the next is made.
        Driven<NoiseReportConsumer> noise(1, 1);
        double seen = 0.0;
        QObject::connect(&noise, &NoiseReportConsumer::result, [&seen](const NoiseReportConsumer::Result_t& r) {
            for (const auto& m : r.voltageMeans + r.currentStds) {
                seen += m.value + static_cast<double>(m.unit.size());
            }
        });
        raceRun(noise, {{0, 0}, {0, 1 << 30}}, 1, [](int) { QCoreApplication::processEvents(); });
        QCoreApplication::processEvents();
        EXPECT_GT(seen, 0.0);
    }
    const std::vector<std::pair<int, int>> pulsePlaces{{0, 0}, {0, 1 << 30}, {1, 0}, {1, 1 << 30}};
    {
        Driven<ResistanceEstimationConsumer> resistance(1, 1);
        raceRun(resistance, pulsePlaces, 2, [&](int k) { resistance.onPulsesNumChanged(1 + k % 4); });
    }
    {
        Driven<MembraneTestConsumer> membrane(1, 1);
        raceRun(membrane, pulsePlaces, 2, [&](int k) { membrane.onPulsesNumChanged(1 + k % 4); });
    }
}

} // namespace
