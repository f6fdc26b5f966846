#include "timerdisplay.h"

#include <QTimer>

namespace {

constexpr int PixelsPerDigit = 16;
constexpr int DisplayHeight = 25;

} // namespace

TimerDisplay::TimerDisplay(QWidget* parent, QString format) :
    LcdDisplay(parent),
    format(format),
    timer(new QTimer(this)) {
    // Points are drawn as small decimal points and take no digit of their own.
    const int digits = format.length() - format.count('.');
    setFixedHeight(DisplayHeight);
    setFixedWidth(PixelsPerDigit * digits);
    setDigitCount(digits);
    displayTime(QTime(0, 0, 0, 0));
    // A coarse timer may stretch a second by 5 %: the read-out is a clock.
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, &TimerDisplay::onUpdateTimer);
}

void TimerDisplay::displayTime(QTime time) {
    display(time.toString(format));
}

void TimerDisplay::onStartTimer(bool ascending, QTime startTime) {
    this->ascending = ascending;
    currentTime = startTime;
    paused = false;
    displayTime(currentTime);
    startTicking();
}

void TimerDisplay::onRestartTimer() {
    if (timer->isActive()) {
        return;
    }
    if (paused) {
        // Complete the interrupted second first; the tick that ends it resumes the 1 s rhythm.
        paused = false;
        timer->setSingleShot(true);
        timer->start(remainingTime);
        return;
    }
    ascending = true;
    currentTime = QTime(0, 0, 0, 0);
    displayTime(currentTime);
    startTicking();
}

void TimerDisplay::onStopTimer(bool pauseFlag) {
    if (timer->isActive()) {
        paused = pauseFlag;
        remainingTime = timer->remainingTime();
        timer->stop();
    } else {
        paused = paused && pauseFlag;
    }
}

void TimerDisplay::onUpdateTimer() {
    currentTime = currentTime.addSecs(ascending ? 1 : -1);
    displayTime(currentTime);
    if (!timer->isActive()) {
        startTicking();
    }
}

void TimerDisplay::startTicking() {
    timer->setSingleShot(false);
    timer->start(TickMs);
}
