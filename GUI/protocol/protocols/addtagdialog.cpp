/*
 * Builds a parentless dialog with a line edit above OK and Cancel buttons, which close it through
 * accept() and reject(); the context help button is removed. getTag() returns the edit's text as
 * it stands when it is called.
 */
#include "addtagdialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QVBoxLayout>

AddTagDialog::AddTagDialog() : QDialog(nullptr) {
    setWindowTitle(QStringLiteral("Add tag"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* box = new QVBoxLayout(this);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    tagEdit = new QLineEdit;
    tagEdit->setPlaceholderText(QStringLiteral("Write tag here"));
    box->addWidget(tagEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    box->addWidget(buttons);
}

QString AddTagDialog::getTag() const {
    return tagEdit->text();
}

void AddTagDialog::open() {
    tagEdit->clear();
    setWindowModality(Qt::WindowModal);
    QDialog::open();
}
