#ifndef PROBEANALYSIS_H
#define PROBEANALYSIS_H

// An analysis that keeps every window it is handed, and the counts of its starts and
// resets. It runs the base's cursor cycle: two cursors, or four (a second window from C to
// D), or several pairs one after the other.

#include <QVector>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "analysisconsumer.h"
#include "analysiscursor.h"

class ProbeAnalysis : public AnalysisConsumer {
public:
    // Which window a record comes from.
    enum Kind { First = 1, Second = 3 };
    struct Window {
        int kind;
        int pair;
        std::vector<double> values;
    };

    ProbeAnalysis(DeviceDataProducer* producer, unsigned int currents = 1, unsigned int voltages = 1,
                  ProtocolConsumerType_t type = ProtocolConsumerNoiseReport)
        : AnalysisConsumer(producer, currents, voltages) {
        consumerType = type;
    }
    ~ProbeAnalysis() override { onStopConsuming(); }

    using AnalysisConsumer::beginPasses;
    using AnalysisConsumer::pass;

    void setEarlyResult(int frames) { earlyResultFrames = frames; }
    void setCursorsPerCycle(int n) { cursorsPerCycle = n; }
    // The cursor mapping holds pairs used one after the other.
    void usePairs(bool on) { pairs = on; }

    std::vector<Window> takeWindows() {
        std::lock_guard<std::mutex> lock(mutex);
        return windows;
    }
    // The first windows' values only.
    std::vector<std::vector<double>> firstWindows() {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::vector<double>> out;
        for (const Window& w : windows) {
            if (w.kind == First) {
                out.push_back(w.values);
            }
        }
        return out;
    }
    int inits() {
        std::lock_guard<std::mutex> lock(mutex);
        return initCount;
    }
    int resets() {
        std::lock_guard<std::mutex> lock(mutex);
        return resetCount;
    }
    double takenRate() {
        std::lock_guard<std::mutex> lock(mutex);
        return rateSeen;
    }
    // The sample delays of the cursors this analysis works on, as last converted.
    std::vector<int> cursorSampleDelays() {
        std::lock_guard<std::mutex> lock(mutex);
        return delaysSeen;
    }
    void clearWindows() {
        std::lock_guard<std::mutex> lock(mutex);
        windows.clear();
    }
    // Read between passes, or after a run.
    int windowValues() const { return window.size(); }
    double scaleOfCurrents() const { return currentScale; }
    double scaleOfVoltages() const { return voltageScale; }
    int currentChannelSelected() const { return selectedCurrentChannel; }
    int currentState() const { return state; }
    int reached() const { return reachedCount; }

    // Waits until `n` windows were recorded.
    bool waitForWindows(size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(mutex);
        return cv.wait_for(lock, timeout, [&] { return windows.size() >= n; });
    }

protected:
    void initAnalysis() override {
        std::lock_guard<std::mutex> lock(mutex);
        initCount++;
        resetAnalysis();
    }
    void lockAndResetAnalysis() override {
        std::lock_guard<std::mutex> lock(mutex);
        resetCount++;
        rateSeen = appliedSamplingRate;
        delaysSeen.clear();
        for (const AnalysisCursor* c : qAsConst(cursors)) {
            delaysSeen.insert(delaysSeen.end(), c->sampleDelays.begin(), c->sampleDelays.end());
        }
        resetAnalysis();
    }
    void resetAnalysis() override {
        AnalysisConsumer::resetAnalysis();
        pair = 0;
    }
    AnalysisCursor* cycleCursor(int role) const override {
        return cursors.at(cursorMapping.at(pairs ? 2 * pair + role : role));
    }
    void cursor1Reached() override {
        keep(First);
        if (pairs && pair + 1 < cursorMapping.size() / 2) {
            pair++;
            reachedCount = 0; // the next pair may lie in the same item
        } else {
            pair = 0;
        }
        state = cursorsPerCycle == 4 ? 2 : 0;
    }
    void cursor3Reached() override {
        keep(Second);
        state = 0;
    }

private:
    void keep(int kind) {
        std::lock_guard<std::mutex> lock(mutex);
        windows.push_back({kind, pair, std::vector<double>(window.begin(), window.end())});
        window.resize(0);
        cv.notify_all();
    }

    bool pairs = false;
    int pair = 0;
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<Window> windows;
    int initCount = 0;
    int resetCount = 0;
    double rateSeen = 0.0;
    std::vector<int> delaysSeen;
};

#endif
