#ifndef GAPFREESCREEN_H
#define GAPFREESCREEN_H

#include <QVector>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "decimator.h"

// The gap-free oscilloscope screen: one buffer of ScreenPoints values per channel, written
// from the left and overwritten after each wrap, and the trace trigger that freezes it until
// a level is crossed on one channel and then redraws it from a ring of the frames taken
// meanwhile, so the picture shows what came before the crossing.
//
// Frames hold the voltage channels first, then the current channels. draw() runs on the
// consumer thread; the trigger settings may change from another thread at any time.
class GapFreeScreen {
public:
    static constexpr int RingSize = 1 << 20;
    static constexpr int RingMask = RingSize - 1;

    enum State_t : int {
        Seeking = 0, // frozen; taken frames go to the ring until it is primed and the level is left
        Armed = 1,   // waits for the crossing
        Fired = 2,   // the screen is redrawn from the ring
        FreeRun = 3  // every taken frame is drawn
    };
    // The trigger edges: the values of ProtocolDataPlot::TriggerType_t, 0 for none.
    enum Edge_t : int { NoTrigger = 0, RisingEdge = 1, FallingEdge = 2 };

    GapFreeScreen(int voltageChannels, int currentChannels);

    QVector<double*>* voltageBuffers() { return &voltageViews; }
    QVector<double*>* currentBuffers() { return &currentViews; }

    // A new screen width with its decimation factor; the decimation starts a new group and
    // the pre-trigger samples follow the width. Buffers and display position are kept: a
    // position at or past the new end wraps at the next written frame.
    void setScreen(int points, int factor);
    int points() const { return pointsNum; }
    // Every pass of an endless run starts at the left edge.
    void restartAtLeftEdge();

    // Draws the taken frames of `n` values (whole frames).
    void draw(const double* values, int n);

    // `position` is the trigger's fraction of the screen width, `channel` its frame
    // position. A running screen keeps drawing until its next wrap; a stopped one waits.
    void setTrigger(int edge, double position, double level, int channel, bool running);
    // Every state then draws freely.
    void clearTrigger();

    // The drawn history and a trigger level on a channel of that kind, multiplied by `f`
    // after a range change of their prefix.
    void rescaleVoltages(double f);
    void rescaleCurrents(double f);

    // The positions [from, to) written since the last call (none when from >= to), which are
    // then counted afresh.
    void takeWritten(int& from, int& to);

    // --- read-outs, for the consumer and its tests ---
    int displayPosition() const { return position; }
    int state() const;
    int ringIndex() const;
    bool primed() const;
    double triggerLevel() const;
    int preTriggerSamples() const;

private:
    // Under the trigger mutex.
    void updatePreTrigger();
    bool edgeTest(double v);
    void replay();
    void writeFrame(const double* frame);
    void markWritten(int from, int to);
    void rescale(std::vector<std::unique_ptr<double[]>>& buffers, double f);

    const int voltagesNum;
    const int currentsNum;
    const int channelsNum;
    std::vector<std::unique_ptr<double[]>> voltageData;
    std::vector<std::unique_ptr<double[]>> currentData;
    QVector<double*> voltageViews;
    QVector<double*> currentViews;

    // Written by the drawing thread only (and under the trigger mutex, since the trigger
    // reads the width from another thread).
    int pointsNum = 0;
    int position = 0;
    Decimator decimator;
    int writtenFrom = 0;
    int writtenTo = 0;

    mutable std::mutex triggerMutex;
    // Made by the first trigger; only a trigger's states read or write it.
    std::vector<double> ring;
    int ringPos = 0;
    int edge = NoTrigger;
    double triggerPosition = 0.0;
    double level = 0.0;
    int channel = -1;
    int preTrigger = 0;
    bool ringPrimed = false;
    int triggerState = FreeRun;
};

#endif
