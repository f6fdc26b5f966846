#ifndef TESTS_SUPPORT_PROCESSUNTIL_H
#define TESTS_SUPPORT_PROCESSUNTIL_H

// Runs the event loop until a condition holds, with a deadline generous enough for a busy
// machine: a test waits for what it expects, never for a fixed time.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <functional>

// True once `done` holds; false when `ms` passed first.
inline bool processUntil(const std::function<bool()>& done, int ms = 60000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

#endif
