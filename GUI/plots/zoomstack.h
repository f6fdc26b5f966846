#ifndef ZOOMSTACK_H
#define ZOOMSTACK_H

#include <QRectF>
#include <QVector>

// Earlier views of a plot (x min, y min, x width, y width); the last one is the most recent.
class ZoomStack {
public:
    void push(const QRectF& view);
    // Only for a non-empty stack: callers check isEmpty() first.
    QRectF pop();
    // The oldest view, emptying the stack; a fixed fallback view when there is none.
    QRectF reset();
    void clear();
    bool isEmpty() const;
    int size() const;

private:
    QVector<QRectF> views;
};

#endif
