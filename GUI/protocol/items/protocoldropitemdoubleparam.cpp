/*
 * A real-valued parameter row that keeps its accepted value apart from the SteppedSpinBox showing
 * it. The protected overrides give the shared parameter base the edit, its minimum, the link kinds
 * and the sign test. They also copy the value between edit and store in both directions. Links go
 * through the control-link manager by the parameter's kind. A linked control's value then arrives
 * through onSetCtrlValue.
 */
#include "protocoldropitemdoubleparam.h"

#include "protocolitemctrlmanager.h"
#include "steppedspinbox.h"

ProtocolDropItemDoubleParam::ProtocolDropItemDoubleParam(ProtocolItemCtrlManager* manager,
                                                         ProtocolItemCtrlTypes_t kind, double value, QString name,
                                                         SteppedSpinBox* edit, QString unit)
    : ProtocolDropItemParam(manager, kind, name, unit), value(value), edit(edit), sign(1.0) {
    // The edit shows the value within its range; the stored value stays as given until accepted.
    edit->setValue(value);
}

void ProtocolDropItemDoubleParam::setValue(double newValue) {
    value = newValue;
    edit->setValue(newValue);
}

double ProtocolDropItemDoubleParam::getValue() const {
    return value;
}

SteppedSpinBox* ProtocolDropItemDoubleParam::getEditWidget() const {
    return edit;
}

void ProtocolDropItemDoubleParam::setCtrlSign(double newSign) {
    sign = newSign;
}

double ProtocolDropItemDoubleParam::getCtrlSign() const {
    return sign;
}

// Example: with `cv` 20 and sign -1, `value` becomes -20. The emitted signal refreshes the item's
// row text.
void ProtocolDropItemDoubleParam::onSetCtrlValue(double cv) {
    value = cv * sign;
    emit setWidgetString();
}

QAbstractSpinBox* ProtocolDropItemDoubleParam::editBox() const {
    return edit;
}

double ProtocolDropItemDoubleParam::editMinimum() const {
    return edit->minimum();
}

// Natural-number controls are excluded; integer parameters link to those.
bool ProtocolDropItemDoubleParam::linksKind() const {
    return kind == ProtocolItemCtrlVoltage || kind == ProtocolItemCtrlCurrent || kind == ProtocolItemCtrlTime ||
           kind == ProtocolItemCtrlFrequency;
}

bool ProtocolDropItemDoubleParam::ctrlSignPositive() const {
    // A zero sign counts as not positive.
    return sign > 0.0;
}

void ProtocolDropItemDoubleParam::takeEditValue() {
    // Copies the edit into the accepted value.
    value = edit->value();
}

void ProtocolDropItemDoubleParam::showAcceptedValue() {
    // Restores the edit from the accepted value, dropping unaccepted edits.
    edit->setValue(value);
}

// The control-link manager answers the linked values and makes the links; a parameter
// without one shows nothing new and stays unlinked.
void ProtocolDropItemDoubleParam::showCtrlValue(int cbxIdx) {
    if (ctrlManager != nullptr) {
        edit->setValue(ctrlManager->getCtrlValue(kind, cbxIdx));
    }
}

// Answers the control now linked to this parameter, or null when no manager or link exists.
ProtocolDropControlItem* ProtocolDropItemDoubleParam::linkCtrl(int cbxIdx) {
    if (ctrlManager == nullptr) {
        return nullptr;
    }
    switch (kind) {
    case ProtocolItemCtrlVoltage:
        return ctrlManager->manageVoltageCtrlConnections(cbxIdx, this);
    case ProtocolItemCtrlCurrent:
        return ctrlManager->manageCurrentCtrlConnections(cbxIdx, this);
    case ProtocolItemCtrlTime:
        return ctrlManager->manageTimeCtrlConnections(cbxIdx, this);
    case ProtocolItemCtrlFrequency:
        return ctrlManager->manageFrequencyCtrlConnections(cbxIdx, this);
    // Any other kind, such as natural numbers or none, gets no link.
    default:
        return nullptr;
    }
}
