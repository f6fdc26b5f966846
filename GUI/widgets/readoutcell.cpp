#include "readoutcell.h"

#include <QEvent>
#include <QLabel>

ReadoutCell::ReadoutCell(QLabel* label, QWidget* parent) : QWidget(parent), label(label) {
    setSizePolicy(label->sizePolicy());
    label->setParent(this);
    label->installEventFilter(this);
    hint = label->sizeHint();
    minimumHint = label->minimumSizeHint();
}

QSize ReadoutCell::sizeHint() const {
    return hint;
}

QSize ReadoutCell::minimumSizeHint() const {
    return minimumHint;
}

// A label without a layout above it posts its size changes to its parent, here.
bool ReadoutCell::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show) {
        growToLabel();
    }
    return QWidget::event(event);
}

void ReadoutCell::growToLabel() {
    const QSize grownHint = hint.expandedTo(label->sizeHint());
    const QSize grownMinimum = minimumHint.expandedTo(label->minimumSizeHint());
    if (grownHint != hint || grownMinimum != minimumHint) {
        hint = grownHint;
        minimumHint = grownMinimum;
        updateGeometry();
    }
}

// The caller shows and hides the label; the cell follows. A cell not yet placed is no window
// to show.
bool ReadoutCell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == label && event->type() == QEvent::HideToParent) {
        hide();
    } else if (watched == label && event->type() == QEvent::ShowToParent && parentWidget() != nullptr) {
        show();
    }
    return QWidget::eventFilter(watched, event);
}

void ReadoutCell::resizeEvent(QResizeEvent* event) {
    label->setGeometry(rect());
    QWidget::resizeEvent(event);
}
