/*
 * Keeps a property-panel copy in step with one editor widget. onCtrlChanged writes the copy's
 * value into the widget and, when a control item is set, has the item apply it. setOrigValueBack
 * replays the value recorded at setEdit or setOrigValue. setEdit must come before any change,
 * since `edit` is used directly.
 */
#include "protocolctrldispatchers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>

#include "protocoldropcontrolitem.h"

void ProtocolCtrlDispatcher::setCtrl(ProtocolDropControlItem* item) {
    ctrl = item;
}

void ProtocolCtrlDispatcher::applyToCtrl() {
    // Without setCtrl the value stops at the edit widget.
    if (ctrl != nullptr) {
        ctrl->onAcceptPropertyDialog();
    }
}

void ProtocolBoolCtrlDispatcher::setOrigValue(bool value) {
    origValue = value;
}

void ProtocolCheckBoxCtrlDispatcher::setEdit(QCheckBox* newEdit) {
    edit = newEdit;
    // setEdit overwrites any value recorded earlier through setOrigValue.
    origValue = edit->isChecked();
}

void ProtocolCheckBoxCtrlDispatcher::onCtrlChanged(bool value) {
    // The value passes through the widget first, so the control item reads it from its edit when
    // it applies it.
    edit->setChecked(value);
    applyToCtrl();
}

void ProtocolCheckBoxCtrlDispatcher::setOrigValueBack() {
    onCtrlChanged(origValue);
}

void ProtocolIntCtrlDispatcher::setOrigValue(int value) {
    origValue = value;
}

void ProtocolSpinBoxCtrlDispatcher::setEdit(QSpinBox* newEdit) {
    edit = newEdit;
    origValue = edit->value();
}

void ProtocolSpinBoxCtrlDispatcher::onCtrlChanged(int value) {
    edit->setValue(value);
    applyToCtrl();
}

void ProtocolSpinBoxCtrlDispatcher::setOrigValueBack() {
    onCtrlChanged(origValue);
}

void ProtocolComboBoxCtrlDispatcher::setEdit(QComboBox* newEdit) {
    edit = newEdit;
    // The recorded value is an index, so setOrigValueBack restores a position in the combo, not
    // its text.
    origValue = edit->currentIndex();
}

void ProtocolComboBoxCtrlDispatcher::onCtrlChanged(int value) {
    edit->setCurrentIndex(value);
    applyToCtrl();
}

void ProtocolComboBoxCtrlDispatcher::setOrigValueBack() {
    onCtrlChanged(origValue);
}

void ProtocolDoubleCtrlDispatcher::setOrigValue(double value) {
    origValue = value;
}

void ProtocolDoubleSpinBoxCtrlDispatcher::setEdit(QDoubleSpinBox* newEdit) {
    edit = newEdit;
    origValue = edit->value();
}

void ProtocolDoubleSpinBoxCtrlDispatcher::onCtrlChanged(double value) {
    edit->setValue(value);
    applyToCtrl();
}

void ProtocolDoubleSpinBoxCtrlDispatcher::setOrigValueBack() {
    onCtrlChanged(origValue);
}
