/*
 * Puts a stopwatch in a dock. A checkable button swaps between start and stop icons and tells the
 * `TimerDisplay`, which shows "hh.mm.ss", to start from zero or to stop.
 */
#include "timersdockwidget.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QTime>

#include "timerdisplay.h"

TimersDockWidget::TimersDockWidget() {
    setWindowTitle("Timer");
    auto* content = new QWidget;
    content->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);

    button = new QPushButton;
    button->setCheckable(true);
    button->setChecked(false);
    button->setFixedSize(26, 26);
    button->setIcon(QIcon(":/imgs/start timer.png"));
    button->setIconSize(QSize(24, 24));
    button->setToolTip("Start/stop timer");
    display = new TimerDisplay(content, "hh.mm.ss");
    layout->addWidget(button);
    layout->addWidget(display);
    setWidget(content);

    // `clicked` carries the new checked state, so `on` is true right after the user checks the
    // button.
    connect(button, &QPushButton::clicked, this, &TimersDockWidget::onStartStop);
}

void TimersDockWidget::onStartStop(bool on) {
    if (on) {
        button->setIcon(QIcon(":/imgs/stop timer.png"));
        // Every start counts again from 00:00:00 rather than resuming.
        display->onStartTimer(true, QTime(0, 0, 0, 0));
    } else {
        button->setIcon(QIcon(":/imgs/start timer.png"));
        display->onStopTimer(false);
    }
}
