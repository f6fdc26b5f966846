/*
 * Keeps earlier plot views in a QVector used as a stack: push appends, pop takes the last view,
 * and reset returns the first view and empties the stack.
 */
#include "zoomstack.h"

void ZoomStack::push(const QRectF& view) {
    views.append(view);
}

QRectF ZoomStack::pop() {
    return views.takeLast();
}

QRectF ZoomStack::reset() {
    if (views.isEmpty()) {
        return QRectF(0.0, 0.0, 1000.0, 1000.0);
    }
    const QRectF first = views.first();
    views.clear();
    return first;
}

void ZoomStack::clear() {
    views.clear();
}

bool ZoomStack::isEmpty() const {
    return views.isEmpty();
}

int ZoomStack::size() const {
    return views.size();
}
