#ifndef TIMERSDOCKWIDGET_H
#define TIMERSDOCKWIDGET_H

#include <QDockWidget>

class QPushButton;
class TimerDisplay;

// A stopwatch for the user: one button starts it from zero and stops it.
class TimersDockWidget : public QDockWidget {
public:
    TimersDockWidget();

private:
    void onStartStop(bool on);

    QPushButton* button;
    TimerDisplay* display;
};

#endif
