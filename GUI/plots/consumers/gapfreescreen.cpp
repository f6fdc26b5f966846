/*
 * Keeps one buffer per channel and writes each taken frame at the display position, wrapping to
 * zero at the screen width. With a trigger set, a wrap freezes the screen and frames go into a
 * power-of-two ring instead. Once the ring holds the pre-trigger samples, the edge test runs on
 * the trigger channel. A crossing replays those samples onto the screen, and free drawing goes on
 * from there. Every write widens a single span of written positions, which the consumer takes and
 * resets; the trigger settings, state and ring live under the trigger mutex, which free drawing
 * releases.
 */
#include "gapfreescreen.h"

#include <algorithm>
#include <cmath>

#include "screenaxis.h"

GapFreeScreen::GapFreeScreen(int voltageChannels, int currentChannels) :
    voltagesNum(voltageChannels), currentsNum(currentChannels), channelsNum(voltageChannels + currentChannels) {
    for (int i = 0; i < currentsNum; i++) {
        // Value-initialised, so a new screen reads zero; the views point into these arrays, which
        // stay where they are for the screen's life.
        currentData.emplace_back(new double[ScreenPoints]());
        currentViews.append(currentData.back().get());
    }
    for (int i = 0; i < voltagesNum; i++) {
        voltageData.emplace_back(new double[ScreenPoints]());
        voltageViews.append(voltageData.back().get());
    }
}

void GapFreeScreen::setScreen(int points, int factor) {
    decimator.reset(factor);
    std::lock_guard<std::mutex> lock(triggerMutex);
    // Clamped so that a wider request cannot write past the buffers.
    pointsNum = std::min(points, ScreenPoints);
    if (edge != NoTrigger) {
        updatePreTrigger();
    }
}

void GapFreeScreen::restartAtLeftEdge() {
    position = 0;
    decimator.restart();
}

void GapFreeScreen::updatePreTrigger() {
    // A trigger outside the screen counts as at its nearer edge, so the product stays an int.
    const double fraction = std::isfinite(triggerPosition) ? std::clamp(triggerPosition, 0.0, 1.0) : 0.0;
    // Counted in ring values, not frames: 7692 points at a fraction of 0.25 give floor(1923 + 0.5)
    // = 1923 frames, which is 5769 values with 3 channels.
    preTrigger = static_cast<int>(std::floor(pointsNum * fraction + 0.5)) * channelsNum;
}

void GapFreeScreen::setTrigger(int newEdge, double newPosition, double newLevel, int newChannel, bool running) {
    std::lock_guard<std::mutex> lock(triggerMutex);
    if (ring.empty()) {
        ring.assign(RingSize, 0.0); // 8 MiB that a screen without a trigger never needs
    }
    edge = newEdge;
    triggerPosition = newPosition;
    level = newLevel;
    channel = newChannel;
    updatePreTrigger();
    ringPrimed = false;
    // A running screen stays in FreeRun until draw() sets Seeking at its next wrap; a stopped one
    // starts storing into the ring at once.
    triggerState = running ? FreeRun : Seeking;
}

void GapFreeScreen::clearTrigger() {
    std::lock_guard<std::mutex> lock(triggerMutex);
    edge = NoTrigger;
    triggerPosition = 0.0;
    level = 0.0;
    channel = -1;
    // triggerState is left as it is; with edge at NoTrigger, draw() no longer stores into the
    // ring.
    ringPrimed = false;
}

bool GapFreeScreen::edgeTest(double v) {
    // Rising with level 0: 0.5 leaves it Seeking, -0.1 arms it and 0.2 fires it; a falling edge
    // mirrors both comparisons. Fired stays until replay() changes it.
    const bool beforeCrossing = edge == RisingEdge ? v < level : v > level;
    const bool crossed = edge == RisingEdge ? v >= level : v <= level;
    if (triggerState == Seeking && beforeCrossing) {
        triggerState = Armed;
    } else if (triggerState == Armed && crossed) {
        triggerState = Fired;
    }
    return triggerState == Fired;
}

void GapFreeScreen::writeFrame(const double* frame) {
    for (int i = 0; i < voltagesNum; i++) {
        voltageData[i][position] = frame[i];
    }
    for (int i = 0; i < currentsNum; i++) {
        currentData[i][position] = frame[voltagesNum + i];
    }
    markWritten(position, position + 1);
}

void GapFreeScreen::markWritten(int from, int to) {
    if (from >= to) {
        return;
    }
    // The span is a single interval, so writing [7000, 7692) and then [0, 100) after a wrap merges
    // to [0, 7692).
    if (writtenFrom >= writtenTo) {
        writtenFrom = from;
        writtenTo = to;
    } else {
        writtenFrom = std::min(writtenFrom, from);
        writtenTo = std::max(writtenTo, to);
    }
}

void GapFreeScreen::takeWritten(int& from, int& to) {
    from = writtenFrom;
    to = writtenTo;
    // 0,0 is the empty span that markWritten() starts afresh from.
    writtenFrom = writtenTo = 0;
}

void GapFreeScreen::replay() {
    triggerState = FreeRun;
    const int replayEnd = ringPos;
    // Steps back preTrigger values from the newest, masked so it wraps inside the ring; the
    // crossing frame is the last one replayed, and with preTrigger 0 nothing is drawn.
    ringPos = (ringPos - preTrigger) & RingMask;
    // The ring holds values in frame order, voltages first, so one pass of both loops copies one
    // frame.
    while (ringPos != replayEnd) {
        for (int i = 0; i < voltagesNum; i++) {
            voltageData[i][position] = ring[ringPos];
            ringPos = (ringPos + 1) & RingMask;
        }
        for (int i = 0; i < currentsNum; i++) {
            currentData[i][position] = ring[ringPos];
            ringPos = (ringPos + 1) & RingMask;
        }
        markWritten(position, position + 1);
        // A replay that reaches the screen's end wraps and then waits for the next trigger.
        if (++position >= pointsNum) {
            position = 0;
            triggerState = Seeking;
            break;
        }
    }
    // The ring refills from its start for the next trigger.
    ringPos = 0;
    ringPrimed = false;
}

void GapFreeScreen::draw(const double* values, int n) {
    int pos = 0;
    // Held whenever the trigger state is read or changed; free drawing below releases it.
    std::unique_lock<std::mutex> lock(triggerMutex);
    while (pos < n) {
        bool freeRun = true;
        if (triggerState == Fired) {
            replay(); // the rest of the chunk is drawn freely, whatever state the replay left
        } else if (edge != NoTrigger && (triggerState == Seeking || triggerState == Armed)) {
            // False means the chunk has no further frame to take, and draw() ends.
            if (!decimator.next(n, pos, channelsNum)) {
                return;
            }
            for (int i = 0; i < channelsNum; i++) {
                const double v = values[pos + i];
                if (i == channel) {
                    if (!ringPrimed) {
                        // No edge test runs until the ring holds at least preTrigger values, so a
                        // replay always has its full pre-trigger history.
                        ringPrimed = ringPos >= preTrigger;
                    } else {
                        edgeTest(v);
                    }
                }
                // Every channel of the frame is stored, not only the trigger channel.
                ring[ringPos] = v;
                ringPos = (ringPos + 1) & RingMask;
            }
            pos += channelsNum;
            // A fired trigger replays at once, also after a chunk's last frame.
            if (triggerState == Fired) {
                replay();
            } else {
                freeRun = false;
            }
        }
        if (!freeRun) {
            continue;
        }
        // Free drawing touches only the buffers and the position, which only this thread writes,
        // so the trigger may change meanwhile.
        lock.unlock();
        for (;;) {
            if (!decimator.next(n, pos, channelsNum)) {
                return;
            }
            writeFrame(values + pos);
            pos += channelsNum;
            if (++position >= pointsNum) {
                position = 0;
                // Relocked on each wrap to see whether a trigger was set meanwhile; the break
                // keeps the lock held for the next pass of the outer loop.
                lock.lock();
                if (edge != NoTrigger) {
                    triggerState = Seeking; // the screen now waits for its trigger
                    break;
                }
                lock.unlock();
            }
        }
    }
}

void GapFreeScreen::rescale(std::vector<std::unique_ptr<double[]>>& buffers, double f) {
    for (auto& buffer : buffers) {
        // Only the visible width is scaled, and all of it is then marked written for the next
        // post.
        for (int i = 0; i < pointsNum; i++) {
            buffer[i] *= f;
        }
    }
    markWritten(0, pointsNum);
}

void GapFreeScreen::rescaleVoltages(double f) {
    rescale(voltageData, f);
    std::lock_guard<std::mutex> lock(triggerMutex);
    // The level follows only when the trigger channel is of the rescaled kind; a cleared trigger
    // (channel -1) matches neither kind.
    if (channel >= 0 && channel < voltagesNum) {
        level *= f;
    }
}

void GapFreeScreen::rescaleCurrents(double f) {
    rescale(currentData, f);
    std::lock_guard<std::mutex> lock(triggerMutex);
    if (channel >= voltagesNum) {
        level *= f;
    }
}

int GapFreeScreen::state() const {
    std::lock_guard<std::mutex> lock(triggerMutex);
    return triggerState;
}

int GapFreeScreen::ringIndex() const {
    std::lock_guard<std::mutex> lock(triggerMutex);
    return ringPos;
}

bool GapFreeScreen::primed() const {
    std::lock_guard<std::mutex> lock(triggerMutex);
    return ringPrimed;
}

double GapFreeScreen::triggerLevel() const {
    std::lock_guard<std::mutex> lock(triggerMutex);
    return level;
}

int GapFreeScreen::preTriggerSamples() const {
    std::lock_guard<std::mutex> lock(triggerMutex);
    return preTrigger;
}
