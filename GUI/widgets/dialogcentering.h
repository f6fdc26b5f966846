#ifndef DIALOGCENTERING_H
#define DIALOGCENTERING_H

#include <QRect>

class QWidget;

// A rectangle of `size` whose centre lies on the centre of `parent`; halves round toward zero.
QRect centeredOn(const QRect& parent, const QSize& size);

// Gives `dialog` its size hint, centred on `parent`; nothing when `parent` is null.
void centerDialogOn(QWidget* dialog, const QWidget* parent);

#endif
