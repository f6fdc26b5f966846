#ifndef TIMERDISPLAY_H
#define TIMERDISPLAY_H

#include <QTime>

#include "lcddisplay.h"

class QTimer;

// A read-out that counts time up or down once a second, with pause and resume.
class TimerDisplay : public LcdDisplay {
    Q_OBJECT

public:
    TimerDisplay(QWidget* parent, QString format);

    void displayTime(QTime time);

public slots:
    void onStartTimer(bool ascending, QTime startTime);
    void onRestartTimer();
    void onStopTimer(bool pauseFlag);
    void onUpdateTimer();

private:
    void startTicking();

    QString format;
    QTimer* timer;
    bool ascending = true;
    QTime currentTime;
    int remainingTime = TickMs;
    bool paused = false;

    static constexpr int TickMs = 1000;
};

#endif
