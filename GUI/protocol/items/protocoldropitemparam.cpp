/*
 * Implements the shared half of a value row: the name, unit and link-list widgets, the rebuilding
 * of the link list from the control manager, and the accept and reject steps that move values
 * between the edit and the accepted value. Subclasses supply the edit and the value handling
 * through the protected hooks, and this code decides when each hook runs. A usual cycle is
 * updateCtrlWidget when the panel opens, onCtrlWidgetActivated as the user picks entries, then
 * acceptEditWidget or rejectEditWidget when it closes. The control chosen at accept stays in
 * linkedCtrl, and the next rebuild uses it to select its entry again.
 */
#include "protocoldropitemparam.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QStandardItemModel>

#include "protocoldropcontrolitem.h"
#include "protocolitemctrlmanager.h"

ProtocolDropItemParam::ProtocolDropItemParam(ProtocolItemCtrlManager* manager, ProtocolItemCtrlTypes_t kind,
                                             QString name, QString unit)
    : QObject(nullptr),
      ctrlManager(manager),
      kind(kind),
      nameLabel(new QLabel(name)),
      unitLabel(new QLabel(unit)),
      ctrlBox(new QComboBox),
      enabled(true),
      linkedCtrl(nullptr),
      ctrlItems(nullptr) {
    // Entry 0 stands for no link and is never removed, so each control's entries start at index 1.
    ctrlBox->addItem(QStringLiteral("<No controls>"));
    // QComboBox::activated fires only on a user's choice, so setCurrentIndex during a rebuild does
    // not re-enter the handler.
    connect(ctrlBox, QOverload<int>::of(&QComboBox::activated), this, &ProtocolDropItemParam::onCtrlWidgetActivated);
}

ProtocolDropItemParam::~ProtocolDropItemParam() {
    // QPointer turns null when a panel has already deleted a widget; of those still alive, a
    // widget with a parent is left to that parent to delete.
    for (QWidget* widget : {static_cast<QWidget*>(nameLabel), static_cast<QWidget*>(unitLabel),
                            static_cast<QWidget*>(ctrlBox)}) {
        if (widget != nullptr && widget->parent() == nullptr) {
            delete widget;
        }
    }
}

void ProtocolDropItemParam::setVisible(bool visible) {
    // The stimulus item accepts and rejects only rows whose flag is set, so a hidden row keeps its
    // accepted value.
    enabled = visible;
    nameLabel->setVisible(visible);
    editBox()->setVisible(visible);
    unitLabel->setVisible(visible);
    ctrlBox->setVisible(visible);
}

void ProtocolDropItemParam::updateCtrlWidget() {
    if (!linksKind()) {
        return;
    }
    QStringList names;
    int linkedPosition = -1;
    if (!fetchCtrlNames(names, linkedPosition)) {
        // With no manager or no list, names stays empty: only entry 0 remains and linkedPosition
        // stays -1.
        ctrlItems = nullptr;
    }
    // Removes every entry but entry 0, from the end, so the remaining indices do not shift.
    while (ctrlBox->count() > 1) {
        ctrlBox->removeItem(ctrlBox->count() - 1);
    }
    fillCtrlEntries(names, linkedPosition);
    // The last accepted control is no longer among this kind's controls, or none was linked, so
    // the link is dropped and the edit becomes editable again.
    if (linkedPosition < 0) {
        linkedCtrl = nullptr;
        editBox()->setEnabled(true);
    } else {
        editBox()->setEnabled(false);
    }
}

void ProtocolDropItemParam::fillCtrlEntries(const QStringList& names, int linkedPosition) {
    auto* model = qobject_cast<QStandardItemModel*>(ctrlBox->model());
    // For example, an edit whose minimum is 0 cannot show a negated value, so its "- " entries are
    // greyed out.
    const bool negatable = editMinimum() < 0.0;
    for (int i = 0; i < names.size(); i++) {
        ctrlBox->addItem(names[i]);
        ctrlBox->addItem(QStringLiteral("- ") + names[i]);
        // For example, control 0 gets entries 1 and 2, and control 1 gets entries 3 and 4.
        const int negated = 2 * i + 2;
        // When the combo box does not use a QStandardItemModel, the negated entries stay
        // selectable.
        if (!negatable && model != nullptr) {
            QStandardItem* entry = model->item(negated);
            entry->setFlags(entry->flags() & ~Qt::ItemIsEnabled);
        }
        if (i == linkedPosition) {
            // The sign kept from the last accept chooses which entry of the pair is shown.
            ctrlBox->setCurrentIndex(ctrlSignPositive() ? negated - 1 : negated);
        }
    }
}

// The control is released after this call: the link is dropped now, so nothing is left
// pointing at it; the link list shows the change at its next rebuild.
void ProtocolDropItemParam::setValueToEditWidget() {
    linkedCtrl = nullptr;
    // The value is taken before the signal so the item's row text reads the new value.
    takeEditValue();
    emit setWidgetString();
}

void ProtocolDropItemParam::acceptEditWidget() {
    // A disabled edit shows a linked control's value rather than the user's own, so that value is
    // not taken.
    if (editBox()->isEnabled()) {
        takeEditValue();
    }
    // linkCtrl runs for entry 0 as well, so the manager can drop an earlier link.
    linkedCtrl = linksKind() ? linkCtrl(ctrlBox->currentIndex()) : nullptr;
}

void ProtocolDropItemParam::rejectEditWidget() {
    // Restores the state of the last accept: the edit is editable and shows the accepted value
    // only when nothing was linked.
    const bool unlinked = linkedCtrl == nullptr;
    editBox()->setEnabled(unlinked);
    if (unlinked) {
        showAcceptedValue();
    }
}

void ProtocolDropItemParam::onCtrlWidgetActivated(int cbxIdx) {
    // The edit keeps the text it last showed until accept or reject.
    if (cbxIdx == 0) {
        editBox()->setEnabled(true);
        return;
    }
    editBox()->setEnabled(false);
    if (linksKind()) {
        showCtrlValue(cbxIdx);
    }
}

void ProtocolDropItemParam::setName(QString name) {
    nameLabel->setText(name);
}

void ProtocolDropItemParam::setUnit(QString unit) {
    unitLabel->setText(unit);
}

QLabel* ProtocolDropItemParam::getNameWidget() const {
    return nameLabel;
}

QLabel* ProtocolDropItemParam::getUnitWidget() const {
    return unitLabel;
}

QComboBox* ProtocolDropItemParam::getCtrlWidget() const {
    return ctrlBox;
}

bool ProtocolDropItemParam::isEnabled() const {
    return enabled;
}

bool ProtocolDropItemParam::fetchCtrlNames(QStringList& names, int& linkedPosition) {
    linkedPosition = -1;
    // Until an editor gives the parameter a manager, no control can be offered.
    if (ctrlManager == nullptr) {
        return false;
    }
    // The answer is kept in ctrlItems, and a null answer makes the rebuild show no controls.
    ctrlItems = ctrlManager->getCtrlItemsOfKind(kind);
    if (ctrlItems == nullptr) {
        return false;
    }
    for (int i = 0; i < ctrlItems->size(); ++i) {
        ProtocolDropControlItem* ctrl = ctrlItems->at(i);
        names << ctrl->getName();
        // Controls are matched by pointer, so a renamed control is still found.
        if (ctrl == linkedCtrl) {
            linkedPosition = i;
        }
    }
    return true;
}

ProtocolDropControlItem* ProtocolDropItemParam::getLinkedCtrl() const {
    return linkedCtrl;
}

// The linked control's name as it is now, so a renamed control keeps its links in the file.
QString ProtocolDropItemParam::getLinkText() const {
    if (linkedCtrl == nullptr) {
        // "0" marks an unlinked row in a protocol file.
        return QStringLiteral("0");
    }
    const QString name = linkedCtrl->getName();
    // For example, a control named "Vc" linked with a negative sign is written as "- Vc".
    return ctrlSignPositive() ? name : QStringLiteral("- ") + name;
}
