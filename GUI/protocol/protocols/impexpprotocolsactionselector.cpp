#include "impexpprotocolsactionselector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "protocolnames.h"

ImpExpProtocolsActionSelector::ImpExpProtocolsActionSelector(const QString& conflictText, const QString& dontSaveText)
    : checkBox(new QCheckBox), conflictLabel(new QLabel(conflictText)), actionBox(new QComboBox),
      newNameEdit(new QLineEdit) {
    conflictLabel->hide();
    actionBox->addItems({QStringLiteral("<Select action>"), dontSaveText, QStringLiteral("Overwrite"),
                         QStringLiteral("Rename to")});
    actionBox->setCurrentIndex(SelectAction);
    actionBox->hide();
    newNameEdit->setPlaceholderText(QStringLiteral("type new protocol name"));
    // Wide enough for the hint and a name of that length.
    newNameEdit->setMinimumWidth(newNameEdit->fontMetrics().horizontalAdvance(newNameEdit->placeholderText()) + 16);
    newNameEdit->hide();
    newNameEdit->setEnabled(false);

    connect(checkBox, &QCheckBox::clicked, this, &ImpExpProtocolsActionSelector::checkAcceptability);
    connect(checkBox, &QCheckBox::clicked, this, &ImpExpProtocolsActionSelector::checkSelectAllCbox);
    connect(actionBox, QOverload<int>::of(&QComboBox::activated), this,
            &ImpExpProtocolsActionSelector::onComboBoxChanged);
    connect(actionBox, QOverload<int>::of(&QComboBox::activated), this,
            &ImpExpProtocolsActionSelector::checkAcceptability);
    connect(newNameEdit, &QLineEdit::textEdited, this, &ImpExpProtocolsActionSelector::checkAcceptability);
}

ImpExpProtocolsActionSelector::~ImpExpProtocolsActionSelector() {
    delete checkBox;
    delete conflictLabel;
    delete actionBox;
    delete newNameEdit;
}

void ImpExpProtocolsActionSelector::setText(QString text) {
    checkBox->setText(text);
}

bool ImpExpProtocolsActionSelector::isChecked() const {
    return checkBox->isChecked();
}

void ImpExpProtocolsActionSelector::setChecked(bool checked) {
    checkBox->setChecked(checked);
}

int ImpExpProtocolsActionSelector::action() const {
    return actionBox->currentIndex();
}

bool ImpExpProtocolsActionSelector::toBeSaved() const {
    return isChecked() && action() != DontSave;
}

bool ImpExpProtocolsActionSelector::overwrite() const {
    return action() == Overwrite;
}

QString ImpExpProtocolsActionSelector::getNameSet() const {
    return action() == RenameTo ? newNameEdit->text() : checkBox->text();
}

void ImpExpProtocolsActionSelector::setTakenNames(const QStringList& names) {
    takenNames = names;
}

QString ImpExpProtocolsActionSelector::refusal() const {
    if (!conflict || !isChecked()) {
        return QString();
    }
    switch (action()) {
    case SelectAction:
        return QStringLiteral("Select an action");
    case RenameTo: {
        const QString name = newNameEdit->text();
        if (name.isEmpty()) {
            return QStringLiteral("Type a new name");
        }
        if (!isStorableProtocolName(name)) {
            return QStringLiteral("A name cannot hold a line break, begin with a tab or look like a tag");
        }
        if (takenNames.contains(name)) {
            return QStringLiteral("This name is already taken");
        }
        return QString();
    }
    default:
        return QString();
    }
}

bool ImpExpProtocolsActionSelector::acceptable() const {
    return refusal().isEmpty();
}

void ImpExpProtocolsActionSelector::setNameConflict(bool hasConflict) {
    if (conflict && !hasConflict) {
        actionBox->setCurrentIndex(SelectAction);
        newNameEdit->clear();
    }
    conflict = hasConflict;
    conflictLabel->setVisible(hasConflict);
    actionBox->setVisible(hasConflict);
    newNameEdit->setVisible(hasConflict);
    if (!hasConflict) {
        newNameEdit->setEnabled(false);
    } else if (action() == RenameTo) {
        newNameEdit->setEnabled(true);
    }
}

bool ImpExpProtocolsActionSelector::hasNameConflict() const {
    return conflict;
}

QCheckBox* ImpExpProtocolsActionSelector::getChBox() const {
    return checkBox;
}

QLabel* ImpExpProtocolsActionSelector::getErrorLbl() const {
    return conflictLabel;
}

QComboBox* ImpExpProtocolsActionSelector::getCbBox() const {
    return actionBox;
}

QLineEdit* ImpExpProtocolsActionSelector::getLnEdit() const {
    return newNameEdit;
}

void ImpExpProtocolsActionSelector::onComboBoxChanged(int idx) {
    newNameEdit->setEnabled(idx == RenameTo);
}

ExportProtocolsActionSelector::ExportProtocolsActionSelector()
    : ImpExpProtocolsActionSelector(QStringLiteral("Already in destination file"), QStringLiteral("Don't save")) {}

ImportProtocolsActionSelector::ImportProtocolsActionSelector()
    : ImpExpProtocolsActionSelector(QStringLiteral("Already in GUI"), QStringLiteral("Don't import")) {}
