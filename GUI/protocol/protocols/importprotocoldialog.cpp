/*
 * Chooses protocols from a protocol file to bring into a list, whose names are the ones a row can
 * clash with. Each file choice reads the protocol names of the dialog's modality; a file that
 * yields names replaces all rows with new import rows, marks those already in the list and
 * re-checks Ok, while a file without names keeps the earlier rows.
 */
#include "importprotocoldialog.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QSet>

#include "errormanager.h"
#include "impexpprotocolsactionselector.h"
#include "krylformat.h"
#include "krylmanager.h"

ImportProtocolDialog::ImportProtocolDialog(QStringList names, int modality, QWidget* parent)
    : ImpExpProtocolDialog(modality, parent) {
    setTexts(QStringLiteral("Import"), QStringLiteral("Select protocols to be imported"),
             QStringLiteral("Import from:"));
    otherNames = names;
}

QString ImportProtocolDialog::askForFile(const QString& folder) {
    return QFileDialog::getOpenFileName(this, QStringLiteral("Select import file"), folder,
                                        QStringLiteral("*") + QStringLiteral(".kryl"));
}

void ImportProtocolDialog::checkFileContent() {
    KrylManager kryl(chosenPath, QIODevice::ReadWrite);
    if (!kryl.fileExists()) {
        return;
    }
    const QStringList found = kryl.getProtocolsList(listSection());
    if (found.isEmpty()) {
        // Rows of nothing would only look like an empty choice: the dialog stays on the file
        // it showed before.
        ErrorManager box(QStringLiteral("No protocols to import"),
                         kryl.getLoadFault() == KrylLoadTooLarge
                             ? kryl::tooLargeText(chosenPath) + QLatin1Char('.')
                             : QStringLiteral("The file ") + chosenPath + QStringLiteral(" holds no ")
                                   + modalityWord.toLower() + QStringLiteral(" protocols that Morvane can read."));
        // The path edit still shows the previous file, so the chosen path goes back to the file
        // the rows came from.
        chosenPath = pathEdit->text();
        return;
    }
    pathEdit->setText(chosenPath);
    deleteRows();
    protocolNames = found;
    rowCount = protocolNames.size();
    // A set keeps the clash test quick across files with tens of thousands of names.
    const QSet<QString> inList(otherNames.begin(), otherNames.end());
    rows.reserve(rowCount);
    for (const QString& name : qAsConst(protocolNames)) {
        auto* row = new ImportProtocolsActionSelector;
        row->setText(name);
        addRow(row);
        row->setNameConflict(inList.contains(name));
    }
    showRows();
    // Ok is recomputed for the new rows and their clashes.
    onCheckAcceptability();
}
