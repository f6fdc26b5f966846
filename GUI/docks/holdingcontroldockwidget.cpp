/*
 * Holds up to two holding tuners side by side in a fixed-size row, inside a dock that starts
 * hidden. Each getter builds its tuner on first call through makeControl, which adds it to the row
 * and hides it if the other tuner already exists, so whichever tuner is made first is the one
 * visible.
 */
#include "holdingcontroldockwidget.h"

#include <QHBoxLayout>

#include "holdingcontrolwidget.h"

HoldingControlDockWidget::HoldingControlDockWidget(const QString& title, QWidget* parent) :
    QDockWidget(title, parent) {
    content = new QWidget(this);
    content->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout = new QHBoxLayout(content);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);
    setWidget(content);
    hide();
}

HoldingControlWidget* HoldingControlDockWidget::getVoltageControl() {
    if (voltageControl == nullptr) {
        voltageControl = makeControl(currentControl);
    }
    return voltageControl;
}

HoldingControlWidget* HoldingControlDockWidget::getCurrentControl() {
    if (currentControl == nullptr) {
        currentControl = makeControl(voltageControl);
    }
    return currentControl;
}

HoldingControlWidget* HoldingControlDockWidget::makeControl(HoldingControlWidget* other) {
    auto* control = new HoldingControlWidget(content);
    layout->addWidget(control);
    // Only one tuner shows at a time: the second starts hidden.
    if (other != nullptr) {
        control->hide();
    }
    return control;
}
