/*
 * change either shows at once or keeps only the latest show function and arms a single-shot wait
 * for the rest of the interval. The wait's timeout runs flush, and every showing resets the
 * interval.
 */
#include "readoutpacer.h"

#include <utility>

ReadoutPacer::ReadoutPacer(QObject* parent, int intervalMs, Clock clock)
    : QObject(parent), intervalMs(intervalMs), clock(std::move(clock)) {
    sinceCreated.start();
    wait.setSingleShot(true);
    connect(&wait, &QTimer::timeout, this, &ReadoutPacer::flush);
}

void ReadoutPacer::change(std::function<void()> show) {
    const qint64 sinceShown = now() - lastShownMs;
    if (!shownOnce || sinceShown >= intervalMs) {
        showNow(show);
        return;
    }
    kept = std::move(show);
    if (!wait.isActive()) {
        // Example: with a 100 ms interval and 30 ms since the last showing, the wait is 70 ms. A
        // wait already running is not restarted.
        wait.start(int(intervalMs - sinceShown));
    }
}

void ReadoutPacer::flush() {
    if (kept) {
        std::function<void()> show = std::move(kept);
        showNow(show);
    }
}

qint64 ReadoutPacer::now() const {
    return clock ? clock() : sinceCreated.elapsed();
}

void ReadoutPacer::showNow(std::function<void()>& show) {
    wait.stop();
    kept = nullptr;
    lastShownMs = now();
    shownOnce = true;
    show();
}
