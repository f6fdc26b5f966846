/*
 * Builds the "New Protocol" dialog: a name field above a hidden refusal note, a two-entry type
 * box, then OK and Cancel, which accept and reject the dialog. Each edit of the name runs
 * onNameEdited, which shows the note and disables OK while a non-empty name fails
 * isStorableProtocolName. The getters hand back the chosen name and type index, and the widgets
 * themselves.
 */
#include "newprotocoldialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "protocolnames.h"

// The widgets are made without a parent. Putting them into layouts under the layout installed on
// this dialog makes the dialog their parent.
NewProtocolDialog::NewProtocolDialog(const QString& suggestedName)
    : QDialog(nullptr, Qt::WindowTitleHint), nameEdit(new QLineEdit(suggestedName)), typeBox(new QComboBox),
      refusedLabel(new QLabel(QStringLiteral("A name cannot hold a line break, begin with a tab or look like a tag"))),
      okButton(new QPushButton(QStringLiteral("OK"))) {
    setWindowTitle(QStringLiteral("New Protocol"));
    auto* layout = new QVBoxLayout(this);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Protocol name:")));
    nameEdit->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    nameRow->addWidget(nameEdit);
    layout->addLayout(nameRow);
    refusedLabel->setWordWrap(true);
    refusedLabel->hide();
    layout->addWidget(refusedLabel);

    // The order fixes the indices getTypeIndex answers: Gap-Free is 0 and Episodic is 1.
    typeBox->addItems({QStringLiteral("Gap-Free"), QStringLiteral("Episodic")});
    typeBox->setCurrentIndex(0);
    layout->addWidget(typeBox);

    auto* buttons = new QHBoxLayout;
    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"));
    okButton->setDefault(true);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);

    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(nameEdit, &QLineEdit::textChanged, this, &NewProtocolDialog::onNameEdited);
    // The suggested name was set before the textChanged connection, so no signal ran for it. This
    // call sets the note and OK for the starting name.
    onNameEdited(suggestedName);
}

void NewProtocolDialog::onNameEdited(const QString& name) {
    // An empty name adds nothing, as a cancel does; any other name must read back as typed.
    const bool refused = !name.isEmpty() && !isStorableProtocolName(name);
    refusedLabel->setVisible(refused);
    okButton->setEnabled(!refused);
}

QString NewProtocolDialog::getName() const {
    return nameEdit->text();
}

int NewProtocolDialog::getTypeIndex() const {
    return typeBox->currentIndex();
}

QLineEdit* NewProtocolDialog::getNameEdit() const {
    return nameEdit;
}

QComboBox* NewProtocolDialog::getTypeBox() const {
    return typeBox;
}

QPushButton* NewProtocolDialog::getOkButton() const {
    return okButton;
}
