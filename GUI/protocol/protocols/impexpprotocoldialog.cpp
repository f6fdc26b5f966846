#include "impexpprotocoldialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "impexpprotocolsactionselector.h"
#include "programfiles.h"

namespace {

const char FolderKey[] = "Protocol/folder";

} // namespace

ImpExpProtocolDialog::ImpExpProtocolDialog(int modality, QWidget* parent)
    : QDialog(parent), selectAllBox(new QCheckBox(QStringLiteral("Select all"))),
      buttonBox(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel)), pathLabel(new QLabel),
      pathEdit(new QLineEdit), topLabel(new QLabel), rowsGrid(new QGridLayout),
      browseButton(new QPushButton(QStringLiteral("Browse ..."))), modality(modality),
      modalityWord(modality == 0 ? QStringLiteral("Voltage") : QStringLiteral("Current")) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(450, 300);
    if (parent != nullptr) {
        move(parent->geometry().center() - rect().center());
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(topLabel);
    rowsGrid->setContentsMargins(0, 0, 0, 0);
    rowsGrid->setSpacing(6);
    const int stretches[] = {2, 3, 1, 3};
    for (int column = 0; column < 4; ++column) {
        rowsGrid->setColumnStretch(column, stretches[column]);
    }
    rowsGrid->addWidget(selectAllBox, 0, 0);
    layout->addLayout(rowsGrid);
    layout->addStretch(1);
    auto* pathRow = new QHBoxLayout;
    pathRow->setContentsMargins(0, 0, 0, 0);
    pathRow->setSpacing(6);
    pathRow->addWidget(pathLabel);
    // Only shows the chosen file: the file used is always the one picked through "Browse ...".
    pathEdit->setReadOnly(true);
    pathRow->addWidget(pathEdit);
    pathRow->addWidget(browseButton);
    layout->addLayout(pathRow);
    layout->addWidget(buttonBox);

    connect(selectAllBox, &QCheckBox::clicked, this, &ImpExpProtocolDialog::onSelectAllCbox);
    connect(browseButton, &QPushButton::clicked, this, &ImpExpProtocolDialog::onBrowse);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    getOkButton()->setEnabled(false);
}

ImpExpProtocolDialog::~ImpExpProtocolDialog() {
    deleteRows();
}

void ImpExpProtocolDialog::setTexts(const QString& flow, const QString& topText, const QString& pathText) {
    setWindowTitle(flow + QLatin1Char(' ') + modalityWord.toLower() + QStringLiteral(" protocols"));
    topLabel->setText(topText);
    pathLabel->setText(pathText);
}

QString ImpExpProtocolDialog::listSection() const {
    return modalityWord.toLower() + QStringLiteral("protocols");
}

void ImpExpProtocolDialog::addRow(ImpExpProtocolsActionSelector* row) {
    const int gridRow = rows.size() + 1;
    rows.append(row);
    rowsGrid->addWidget(row->getChBox(), gridRow, 0);
    rowsGrid->addWidget(row->getErrorLbl(), gridRow, 1);
    rowsGrid->addWidget(row->getCbBox(), gridRow, 2);
    rowsGrid->addWidget(row->getLnEdit(), gridRow, 3);
    connect(row, &ImpExpProtocolsActionSelector::checkAcceptability, this, &ImpExpProtocolDialog::onCheckAcceptability);
    connect(row, &ImpExpProtocolsActionSelector::checkSelectAllCbox, this, &ImpExpProtocolDialog::onCheckSelectAllCbox);
}

void ImpExpProtocolDialog::fitRows() {
    // Grows past its first size when the rows need it, never shrinks under the user.
    layout()->activate();
    resize(size().expandedTo(sizeHint()));
}

void ImpExpProtocolDialog::deleteRows() {
    qDeleteAll(rows);
    rows.clear();
}

QString ImpExpProtocolDialog::getWriteInfo(QVector<bool>& toBeWritten, QVector<bool>& overwrite, QStringList& names,
                                           QStringList& newNames) const {
    toBeWritten.clear();
    overwrite.clear();
    names.clear();
    newNames.clear();
    for (const ImpExpProtocolsActionSelector* row : rows) {
        toBeWritten.append(row->toBeSaved());
        overwrite.append(row->overwrite());
        names.append(row->getChBox()->text());
        newNames.append(row->getNameSet());
    }
    return chosenPath;
}

void ImpExpProtocolDialog::onBrowse() {
    QSettings settings;
    const QString folder = settings.value(QString::fromLatin1(FolderKey), programfiles::folder()).toString();
    takeFile(askForFile(folder));
}

void ImpExpProtocolDialog::takeFile(const QString& path) {
    if (path.isEmpty()) {
        return;
    }
    chosenPath = path;
    chosenFolder = QFileInfo(path).absolutePath();
    QSettings().setValue(QString::fromLatin1(FolderKey), chosenFolder);
    checkFileContent();
}

void ImpExpProtocolDialog::onCheckAcceptability() {
    // A new name must avoid the other side's names and the names other ticked rows take.
    bool acceptable = !pathEdit->text().isEmpty();
    for (ImpExpProtocolsActionSelector* row : rows) {
        QStringList taken = otherNames;
        for (const ImpExpProtocolsActionSelector* other : rows) {
            if (other != row && other->toBeSaved()) {
                taken.append(other->getNameSet());
            }
        }
        row->setTakenNames(taken);
        row->getLnEdit()->setToolTip(row->refusal());
        acceptable = row->acceptable() && acceptable;
    }
    getOkButton()->setEnabled(acceptable);
}

void ImpExpProtocolDialog::onSelectAllCbox(bool selected) {
    for (ImpExpProtocolsActionSelector* row : rows) {
        row->setChecked(selected);
    }
    onCheckAcceptability();
}

void ImpExpProtocolDialog::onCheckSelectAllCbox() {
    bool all = true;
    for (const ImpExpProtocolsActionSelector* row : rows) {
        all = all && row->isChecked();
    }
    selectAllBox->setChecked(all);
}

QString ImpExpProtocolDialog::getChosenPath() const {
    return chosenPath;
}

QVector<ImpExpProtocolsActionSelector*> ImpExpProtocolDialog::getRows() const {
    return rows;
}

QCheckBox* ImpExpProtocolDialog::getSelectAllBox() const {
    return selectAllBox;
}

QPushButton* ImpExpProtocolDialog::getOkButton() const {
    return buttonBox->button(QDialogButtonBox::Ok);
}

QLineEdit* ImpExpProtocolDialog::getPathEdit() const {
    return pathEdit;
}
