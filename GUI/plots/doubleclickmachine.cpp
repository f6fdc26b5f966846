/*
 * A Qwt picker state machine that reports a single point, and only when the configured mouse
 * button is double-clicked.
 */
#include "doubleclickmachine.h"

#include <QMouseEvent>

DoubleClickMachine::DoubleClickMachine(Qt::MouseButton button) :
    QwtPickerMachine(PointSelection),
    button(button) {
}

QList<QwtPickerMachine::Command> DoubleClickMachine::transition(const QwtEventPattern&,
                                                                const QEvent* event) {
    QList<Command> commands;
    // Any other event, including a single click of the same button, gives an empty command list,
    // so the picker does nothing.
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<const QMouseEvent*>(event)->button() == button) {
        // Begin, Append and End in one transition start and finish the selection at once, so the
        // picker emits selected() with the clicked point.
        commands += Begin;
        commands += Append;
        commands += End;
    }
    return commands;
}
