/*
 * Implements the guard's scoped locks and the paint filter that wraps each paint of a guarded
 * canvas in them.
 */
#include "episodiccurveguard.h"

#include "episodicplotconsumer.h"

#include <QEvent>
#include <QWidget>

EpisodicCurveGuard::EpisodicCurveGuard(EpisodicPlotConsumer* consumer, QObject* parent) :
    QObject(parent), consumer(consumer) {}

void EpisodicCurveGuard::guardCanvas(QWidget* canvas) {
    canvas->installEventFilter(this);
}

EpisodicCurveGuard::Lists::Lists(EpisodicCurveGuard& guard) : guard(guard) {
    guard.consumer->lockCurves(); // recursive
}

EpisodicCurveGuard::Lists::~Lists() {
    guard.consumer->unlockCurves();
}

// The lists member is built first, so the list lock is taken before the data locks and released
// after them. Only the outermost Points locks the data, and none does so while a single curve's
// data is held.
EpisodicCurveGuard::Points::Points(EpisodicCurveGuard& guard) :
    lists(guard), guard(guard), took(!guard.pointsHeld && !guard.curveDataHeld) {
    if (took) {
        guard.consumer->lockCurveData();
        guard.pointsHeld = true;
    }
}

EpisodicCurveGuard::Points::~Points() {
    if (took) {
        guard.consumer->unlockCurveData();
        guard.pointsHeld = false;
    }
}

bool EpisodicCurveGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Paint) {
        return false;
    }
    // Deliver the paint here, inside the locks; no later filter needs to see it.
    Points points(*this);
    // Returning true keeps the canvas from receiving this paint again outside the locks.
    watched->event(event);
    return true;
}
