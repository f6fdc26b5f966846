/*
 * Wraps a single-shot timer whose timeout is passed on as expired; the wait is 5000 ms unless
 * setInterval changes it.
 */
#include "answerdeadline.h"

AnswerDeadline::AnswerDeadline(QObject* parent) : QObject(parent) {
    timer.setSingleShot(true);
    timer.setInterval(DefaultMs);
    connect(&timer, &QTimer::timeout, this, &AnswerDeadline::expired);
}

void AnswerDeadline::start() {
    timer.start();
}

void AnswerDeadline::stop() {
    timer.stop();
}

bool AnswerDeadline::isRunning() const {
    return timer.isActive();
}

int AnswerDeadline::interval() const {
    return timer.interval();
}

void AnswerDeadline::setInterval(int ms) {
    timer.setInterval(ms);
}

// Acts only while a wait is running, so expired is emitted at most once per start.
void AnswerDeadline::expireNow() {
    if (!timer.isActive()) {
        return;
    }
    timer.stop();
    emit expired();
}
