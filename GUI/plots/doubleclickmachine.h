#ifndef DOUBLECLICKMACHINE_H
#define DOUBLECLICKMACHINE_H

#include <qwt_picker_machine.h>

// Picker machine that selects one point on a double click of one mouse button.
class DoubleClickMachine : public QwtPickerMachine {
public:
    explicit DoubleClickMachine(Qt::MouseButton button);

    QList<Command> transition(const QwtEventPattern& pattern, const QEvent* event) override;

private:
    Qt::MouseButton button;
};

#endif
