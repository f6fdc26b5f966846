/*
 * Turns the shared import/export dialog into an export dialog. The rows are built once from the
 * given names and survive every file choice. The file is picked with a save dialog, and each pick
 * marks the rows whose names the chosen file already holds in this modality's section, then works
 * out again whether OK may be pressed.
 */
#include "exportprotocoldialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QSet>

#include "impexpprotocolsactionselector.h"
#include "krylmanager.h"

ExportProtocolDialog::ExportProtocolDialog(QStringList names, int modality, QWidget* parent)
    : ImpExpProtocolDialog(modality, parent) {
    setTexts(QStringLiteral("Export"), QStringLiteral("Select protocols to be exported"), QStringLiteral("Save to:"));
    protocolNames = names;
    rowCount = names.size();
    for (const QString& name : names) {
        auto* row = new ExportProtocolsActionSelector;
        row->setText(name);
        addRow(row);
    }
    showRows();
}

QString ExportProtocolDialog::askForFile(const QString& folder) {
    // The system's overwrite question is turned off; an existing file is only read here for its
    // names, and its clashes show on the rows.
    return QFileDialog::getSaveFileName(this, QStringLiteral("Select export file"), folder,
                                        QStringLiteral("*") + QStringLiteral(".kryl"), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

void ExportProtocolDialog::checkFileContent() {
    KrylManager kryl(chosenPath, QIODevice::ReadWrite);
    pathEdit->setText(chosenPath);
    // A file yet to be made holds no protocol: nothing clashes with it, whatever an earlier
    // choice showed.
    otherNames = kryl.fileExists() ? kryl.getProtocolsList(listSection()) : QStringList();
    const QSet<QString> inFile(otherNames.begin(), otherNames.end());
    // A clash is an exact name match; onCheckAcceptability then weighs it against each row's new
    // name.
    for (ImpExpProtocolsActionSelector* row : qAsConst(rows)) {
        row->setNameConflict(inFile.contains(row->getText()));
    }
    fitRows();
    onCheckAcceptability();
}
