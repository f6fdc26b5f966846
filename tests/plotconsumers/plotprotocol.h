/*
 * PlotProtocol answers each StartedProtocol query it overrides from a public field, so a test sets
 * the facts it needs by assigning fields before handing the protocol to a consumer. SignalLog is
 * written from any thread under one mutex and read from the test thread. Its waitFor polls that
 * log while running the Qt event loop, which lets queued signals reach their slots during the
 * wait. The range helper gives every ranged measurement the same bounds, so callers differ only in
 * prefix and unit.
 */
#ifndef PLOTPROTOCOL_H
#define PLOTPROTOCOL_H

// A started protocol whose facts a plot consumer test sets, and a recorder of the signals
// a plot consumer emits, on whatever thread they come from.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <mutex>
#include <vector>

#include "fakeprotocol.h"
#include "measurement.h"

struct PlotProtocol : public StartedProtocol {
    // Items are moved in, and sweeps defaults to one for tests that do not care about repetition.
    PlotProtocol(ProtocolItems items, ProtocolType_t type, int sweeps = 1) : items(std::move(items)), type(type), sweeps(sweeps) {}

    ProtocolType_t getType() const override { return type; }
    int getClampingModality() const override { return modality; }
    int getSweepsNum() const override { return sweeps; }
    dvkCommLib::Measurement getHold() const override { return hold; }
    ProtocolItems getProtocolItems() const override { return items; }
    // There are no sections, so any consumer under test must work from the protocol items alone.
    const ProtocolSections* getSections() const override { return nullptr; }
    double getTotalDuration() const override { return durationMs; }
    bool hasInfiniteRepetition() const override { return endless; }
    bool isNullProtocol() const override { return null; }
    // The answer is false for every consumer type, whatever the argument.
    bool consumerRequested(ProtocolConsumerType_t) const override { return false; }

    ProtocolItems items;
    ProtocolType_t type;
    int sweeps;
    int modality = 0;
    // This is the default holding measurement; a test needing another value assigns the field
    // before use.
    dvkCommLib::Measurement hold{-70.0, 4, "V"};
    double durationMs = 0.0;
    bool endless = false;
    bool null = false;
};

// Signals as lines of text, in order.
class SignalLog {
public:
    void add(const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(line);
    }
    // This returns a copy made under the lock and leaves the lines in the log, so a later call
    // sees them again.
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(mutex);
        return lines;
    }
    bool contains(const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Processes queued GUI-thread reactions until `line` is logged.
    bool waitFor(const std::string& line, int timeoutMs = 10000) {
        QElapsedTimer clock;
        clock.start();
        // The lock is taken afresh on each poll, so the recording thread can append between polls.
        while (!contains(line)) {
            // If the line is already present, the call returns true at once, even with a zero
            // timeout; otherwise it gives up at the first poll after the elapsed time passes
            // timeoutMs.
            if (clock.elapsed() > timeoutMs) {
                return false;
            }
            // Each pass processes events for at most 5 ms, so queued cross-thread signals run on
            // this thread between checks.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

private:
    std::mutex mutex;
    std::vector<std::string> lines;
};

// Every range built here has the same three numbers and differs only in the given prefix and unit.
inline dvkCommLib::RangedMeasurement_t range(int prefix, const char* unit) {
    return {-100.0, 100.0, 1.0, prefix, unit};
}

#endif
