/*
 * Unites, per watched object, every region it was asked to paint; the caller installs it on each
 * widget, and it never swallows events.
 */
#ifndef PAINTWATCHER_H
#define PAINTWATCHER_H

#include <QEvent>
#include <QMap>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>

// Collects the paint events of the widgets it watches.
class PaintWatcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted[watched] |= static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
    QMap<QObject*, QRegion> painted;
};

#endif
