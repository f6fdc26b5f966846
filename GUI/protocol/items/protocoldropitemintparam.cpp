#include "protocoldropitemintparam.h"

#include <QSpinBox>

#include "protocolitemctrlmanager.h"

ProtocolDropItemIntParam::ProtocolDropItemIntParam(ProtocolItemCtrlManager* manager, ProtocolItemCtrlTypes_t kind,
                                                   int value, QString name, QSpinBox* edit, QString unit)
    : ProtocolDropItemParam(manager, kind, name, unit), value(value), edit(edit), sign(1) {
    // The edit shows the value within its range; the stored value stays as given until accepted.
    edit->setValue(value);
}

void ProtocolDropItemIntParam::setValue(int newValue) {
    value = newValue;
    edit->setValue(newValue);
}

int ProtocolDropItemIntParam::getValue() const {
    return value;
}

QSpinBox* ProtocolDropItemIntParam::getEditWidget() const {
    return edit;
}

void ProtocolDropItemIntParam::setCtrlSign(int newSign) {
    sign = newSign;
}

int ProtocolDropItemIntParam::getCtrlSign() const {
    return sign;
}

void ProtocolDropItemIntParam::onSetCtrlValue(int cv) {
    value = cv * sign;
    emit setWidgetString();
}

QAbstractSpinBox* ProtocolDropItemIntParam::editBox() const {
    return edit;
}

double ProtocolDropItemIntParam::editMinimum() const {
    return edit->minimum();
}

bool ProtocolDropItemIntParam::linksKind() const {
    return kind == ProtocolItemCtrlNaturalNum;
}

bool ProtocolDropItemIntParam::ctrlSignPositive() const {
    return sign > 0;
}

void ProtocolDropItemIntParam::takeEditValue() {
    value = edit->value();
}

void ProtocolDropItemIntParam::showAcceptedValue() {
    edit->setValue(value);
}

// The control-link manager answers the linked values and makes the links; a parameter
// without one shows nothing new and stays unlinked.
void ProtocolDropItemIntParam::showCtrlValue(int cbxIdx) {
    if (ctrlManager != nullptr) {
        edit->setValue(ctrlManager->getNaturalNumCtrlValue(cbxIdx));
    }
}

ProtocolDropControlItem* ProtocolDropItemIntParam::linkCtrl(int cbxIdx) {
    return ctrlManager != nullptr ? ctrlManager->manageNaturalNumCtrlConnections(cbxIdx, this) : nullptr;
}
