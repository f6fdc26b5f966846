/*
 * Sends synthetic mouse events straight to a QwtPlot's canvas. Horizontal positions come from plot
 * time values through the bottom axis's canvas map, and vertical ones are canvas pixels. Each
 * gesture is a fixed sequence of events delivered with sendEvent, so the canvas handlers have run
 * before the call returns.
 */
#ifndef PLOTMOUSE_H
#define PLOTMOUSE_H

// Synthetic mouse events on a plot's canvas, placed by plot coordinates.
#include <QApplication>
#include <QMouseEvent>
#include <qwt_plot.h>
#include <qwt_scale_map.h>

class PlotMouse {
public:
    explicit PlotMouse(QwtPlot* plot) : plot(plot) {}

    QWidget* canvas() const { return plot->canvas(); }
    // Maps plot value t to a canvas pixel column through the current xBottom scale map, rounded to
    // the nearest pixel, so it depends on the plot's scales being laid out already.
    int px(double t) const { return qRound(plot->canvasMap(QwtPlot::xBottom).transform(t)); }
    // Pixels below the plot's lower edge (the y axis's lower bound).
    int below(int pixels) const {
        // Canvas y grows downward, so adding a positive count moves the point further beneath the
        // axis's lower bound.
        return qRound(plot->canvasMap(QwtPlot::yLeft).transform(plot->axisInterval(QwtPlot::yLeft).minValue())) +
               pixels;
    }
    int middle() const { return canvas()->height() / 2; }

    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) const {
        // The global position is derived from the canvas, so local and global coordinates describe
        // the same spot.
        QMouseEvent event(type, at, canvas()->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &event);
    }
    void doubleClick(double t) const {
        const QPoint at(px(t), middle());
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        // The sequence press, release, double-click, release is the order Qt delivers for a real
        // double click, so handlers see a realistic stream.
        send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    void rightClick(int x) const {
        send(QEvent::MouseButtonPress, QPoint(x, middle()), Qt::RightButton, Qt::RightButton);
        send(QEvent::MouseButtonRelease, QPoint(x, middle()), Qt::RightButton, Qt::NoButton);
    }
    void press(QPoint at) const { send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
    // The held buttons report the left button, so a move between press and release reads as a
    // drag.
    void move(QPoint at) const { send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
    void release(QPoint at) const { send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }

private:
    QwtPlot* plot;
};

#endif
