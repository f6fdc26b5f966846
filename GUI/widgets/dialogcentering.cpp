/*
 * Places a dialog at its size hint, centred over its parent's geometry.
 */
#include "dialogcentering.h"

#include <QWidget>

QRect centeredOn(const QRect& parent, const QSize& size) {
    // A 100-wide dialog over a parent at x 10 with width 301 gets x = 10 + 201/2 = 110. A dialog
    // wider than the parent starts left of it.
    const int x = parent.x() + (parent.width() - size.width()) / 2;
    const int y = parent.y() + (parent.height() - size.height()) / 2;
    return QRect(x, y, size.width(), size.height());
}

void centerDialogOn(QWidget* dialog, const QWidget* parent) {
    if (parent == nullptr) {
        return;
    }
    dialog->setGeometry(centeredOn(parent->geometry(), dialog->sizeHint()));
}
