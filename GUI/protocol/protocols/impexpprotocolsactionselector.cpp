/*
 * Keeps one protocol row's choice as plain values and builds its check box, conflict label, action
 * box and new-name edit together on the first getter call, under whatever widget parent was last
 * set. Signals from the widgets write back into those values, so releaseWidgets can drop the
 * widgets and a later getter rebuilds them from the values alone. refusal and the other answers
 * read only the values, so they hold whether or not widgets exist. The export and import rows
 * differ only in the conflict text and the text of the second action.
 */
#include "impexpprotocolsactionselector.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "protocolnames.h"

ImpExpProtocolsActionSelector::ImpExpProtocolsActionSelector(const QString& conflictText, const QString& dontSaveText)
    : conflictText(conflictText), dontSaveText(dontSaveText) {}

// Widgets already gone read as null through QPointer, and deleting null does nothing.
ImpExpProtocolsActionSelector::~ImpExpProtocolsActionSelector() {
    delete checkBox;
    delete conflictLabel;
    delete actionBox;
    delete newNameEdit;
}

void ImpExpProtocolsActionSelector::makeWidgets() {
    // The four widgets are made and released together, so the check box alone tells whether they
    // exist.
    if (checkBox) {
        return;
    }
    checkBox = new QCheckBox(name, widgetParent);
    conflictLabel = new QLabel(conflictText, widgetParent);
    actionBox = new QComboBox(widgetParent);
    // The item order must match the Action enum, since the index is stored as action and compared
    // with it.
    actionBox->addItems(
        {QStringLiteral("<Select action>"), dontSaveText, QStringLiteral("Overwrite"), QStringLiteral("Rename to")});
    newNameEdit = new QLineEdit(widgetParent);
    newNameEdit->setPlaceholderText(QStringLiteral("type new protocol name"));
    // Wide enough for the hint and a name of that length.
    newNameEdit->setMinimumWidth(newNameEdit->fontMetrics().horizontalAdvance(newNameEdit->placeholderText()) + 16);
    // The widgets take the values before any connection exists, so these setters neither echo back
    // nor reach the dialog.
    checkBox->setChecked(checked);
    actionBox->setCurrentIndex(action);
    newNameEdit->setText(newName);
    showChoice();

    // The values follow every change, by the user or by code; the dialog hears of the user's.
    connect(checkBox, &QCheckBox::toggled, this, [this](bool on) { checked = on; });
    // clicked comes only from the user, so setChecked from "Select all" does not start these
    // checks again.
    connect(checkBox, &QCheckBox::clicked, this, &ImpExpProtocolsActionSelector::checkAcceptability);
    connect(checkBox, &QCheckBox::clicked, this, &ImpExpProtocolsActionSelector::checkSelectAllCbox);
    connect(actionBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { action = index; });
    // activated comes only from the user's choice, while currentIndexChanged above also follows
    // setCurrentIndex from code.
    connect(actionBox, QOverload<int>::of(&QComboBox::activated), this,
            &ImpExpProtocolsActionSelector::onComboBoxChanged);
    connect(actionBox, QOverload<int>::of(&QComboBox::activated), this,
            &ImpExpProtocolsActionSelector::checkAcceptability);
    // A typed change comes as textEdited before textChanged: the value is taken from both.
    connect(newNameEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        newName = text;
        // The tooltip follows programmatic text too, such as the clear in setNameConflict.
        newNameEdit->setToolTip(refusal());
    });
    connect(newNameEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Set here as well because textEdited arrives first, and the dialog's check would
        // otherwise read the previous name.
        newName = text;
        emit checkAcceptability();
    });
    // Sent last, once the widgets hold their values, so whoever places them gets a complete row.
    emit widgetsMade();
}

// The widgets as the values say. A widget without a parent would show as a window of its own;
// one made under a parent already shown stays hidden until it is shown itself.
void ImpExpProtocolsActionSelector::showChoice() {
    // With no widgets made, the values alone carry the choice.
    if (!checkBox) {
        return;
    }
    checkBox->setVisible(checkBox->parentWidget() != nullptr);
    for (QWidget* w :
         {static_cast<QWidget*>(conflictLabel), static_cast<QWidget*>(actionBox), static_cast<QWidget*>(newNameEdit)}) {
        w->setVisible(conflict && w->parentWidget() != nullptr);
    }
    // Enabling follows newNameEnabled, not action directly.
    newNameEdit->setEnabled(newNameEnabled);
    newNameEdit->setToolTip(refusal());
}

void ImpExpProtocolsActionSelector::setText(QString text) {
    name = text;
    if (checkBox) {
        checkBox->setText(text);
    }
}

QString ImpExpProtocolsActionSelector::getText() const {
    return name;
}

bool ImpExpProtocolsActionSelector::isChecked() const {
    return checked;
}

void ImpExpProtocolsActionSelector::setChecked(bool on) {
    checked = on;
    if (checkBox) {
        checkBox->setChecked(on);
    }
}

// A ticked row with no clash keeps SelectAction (0) and is saved.
bool ImpExpProtocolsActionSelector::toBeSaved() const {
    return checked && action != DontSave;
}

bool ImpExpProtocolsActionSelector::overwrite() const {
    return action == Overwrite;
}

QString ImpExpProtocolsActionSelector::getNameSet() const {
    return action == RenameTo ? newName : name;
}

void ImpExpProtocolsActionSelector::setTakenNames(const QStringList& names) {
    // refusal reads takenNames directly; only the tooltip needs refreshing.
    takenNames = names;
    if (newNameEdit) {
        newNameEdit->setToolTip(refusal());
    }
}

QString ImpExpProtocolsActionSelector::refusal() const {
    // Unticked rows and rows without a clash are never refused. For a ticked clash with "Rename
    // to", the tests run in order: an empty name, then a name that cannot be stored, then one in
    // takenNames. For example, a new name that is also in takenNames gives "This name is already
    // taken".
    if (!conflict || !checked) {
        return QString();
    }
    switch (action) {
    case SelectAction:
        return QStringLiteral("Select an action");
    case RenameTo: {
        if (newName.isEmpty()) {
            return QStringLiteral("Type a new name");
        }
        if (!isStorableProtocolName(newName)) {
            return QStringLiteral("A name cannot hold a line break, begin with a tab or look like a tag");
        }
        if (takenNames.contains(newName)) {
            return QStringLiteral("This name is already taken");
        }
        return QString();
    }
    // "Don't save" and "Overwrite" are acceptable as they stand.
    default:
        return QString();
    }
}

bool ImpExpProtocolsActionSelector::acceptable() const {
    return refusal().isEmpty();
}

void ImpExpProtocolsActionSelector::setNameConflict(bool hasConflict) {
    // Only a clash that clears resets the choice; the widgets are reset through their setters,
    // whose signals store the same values again.
    if (conflict && !hasConflict) {
        action = SelectAction;
        newName.clear();
        if (checkBox) {
            actionBox->setCurrentIndex(SelectAction);
            newNameEdit->clear();
        }
    }
    conflict = hasConflict;
    // Without a clash the edit is disabled; with one, a kept "Rename to" choice re-enables it, and
    // any other choice leaves it as it was.
    if (!hasConflict) {
        newNameEnabled = false;
    } else if (action == RenameTo) {
        newNameEnabled = true;
    }
    showChoice();
}

bool ImpExpProtocolsActionSelector::hasNameConflict() const {
    return conflict;
}

// Any getter may make all four widgets and emit widgetsMade.
QCheckBox* ImpExpProtocolsActionSelector::getChBox() {
    makeWidgets();
    return checkBox;
}

QLabel* ImpExpProtocolsActionSelector::getErrorLbl() {
    makeWidgets();
    return conflictLabel;
}

QComboBox* ImpExpProtocolsActionSelector::getCbBox() {
    makeWidgets();
    return actionBox;
}

QLineEdit* ImpExpProtocolsActionSelector::getLnEdit() {
    makeWidgets();
    return newNameEdit;
}

bool ImpExpProtocolsActionSelector::hasWidgets() const {
    return !checkBox.isNull();
}

// Used only at the next makeWidgets.
void ImpExpProtocolsActionSelector::setWidgetParent(QWidget* parent) {
    widgetParent = parent;
}

void ImpExpProtocolsActionSelector::releaseWidgets() {
    for (QWidget* w : {static_cast<QWidget*>(checkBox), static_cast<QWidget*>(conflictLabel),
                       static_cast<QWidget*>(actionBox), static_cast<QWidget*>(newNameEdit)}) {
        if (w != nullptr) {
            // Later: a release may come from inside one of their own signals.
            w->disconnect(this);
            w->hide();
            w->deleteLater();
        }
    }
    // Nulled at once so that hasWidgets answers false and the next getter makes fresh widgets
    // while the old ones still await deletion.
    checkBox = nullptr;
    conflictLabel = nullptr;
    actionBox = nullptr;
    newNameEdit = nullptr;
}

bool ImpExpProtocolsActionSelector::holdsFocus() const {
    const QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || !checkBox) {
        return false;
    }
    for (const QWidget* w : {static_cast<const QWidget*>(checkBox), static_cast<const QWidget*>(conflictLabel),
                             static_cast<const QWidget*>(actionBox), static_cast<const QWidget*>(newNameEdit)}) {
        // isAncestorOf also covers focus held by a child of one of the widgets.
        if (w == focus || w->isAncestorOf(focus)) {
            return true;
        }
    }
    return false;
}

void ImpExpProtocolsActionSelector::onComboBoxChanged(int idx) {
    // Reached from activated, so only a user choice of index 3 enables the new name.
    newNameEnabled = idx == RenameTo;
    if (newNameEdit) {
        newNameEdit->setEnabled(newNameEnabled);
    }
}

ExportProtocolsActionSelector::ExportProtocolsActionSelector()
    : ImpExpProtocolsActionSelector(QStringLiteral("Already in destination file"), QStringLiteral("Don't save")) {}

ImportProtocolsActionSelector::ImportProtocolsActionSelector()
    : ImpExpProtocolsActionSelector(QStringLiteral("Already in GUI"), QStringLiteral("Don't import")) {}
