// Importing protocols from a protocol file into the list and exporting the list's protocols
// into one, as the import and export dialogs decided.
#include "protocollist.h"

#include "exportprotocoldialog.h"
#include "importprotocoldialog.h"
#include "krylmanager.h"
#include "programfilewriting.h"
#include "protocolfilekeys.h"

using namespace ProtocolFileKeys;

void ProtocolList::onImportProtocols() {
    if (!closePropertyPanel()) {
        return;
    }
    ImportProtocolDialog dialog(names, listModality, dialogParent);
    if (dialog.exec() == QDialog::Accepted) {
        importProtocols(&dialog);
    }
}

bool ProtocolList::importProtocols(ImportProtocolDialog* dialog) {
    QVector<bool> toSave;
    QVector<bool> overwrite;
    QStringList fileNames;
    QStringList newNames;
    const QString path = dialog->getWriteInfo(toSave, overwrite, fileNames, newNames);
    if (path.isEmpty()) {
        return false;
    }
    KrylManager kryl(path, QIODevice::ReadOnly);
    KrylStatus_t status = KrylOk;
    if (!kryl.getNext(rootSection, 0, QString(), status)) {
        return false;
    }
    // The rows come in the file's order: every row, taken or not, moves the search on, so
    // each finds its own section even when the file holds a name twice. A protocol read
    // whole replaces the list's protocol of its name (an overwrite); a section that fails
    // leaves that protocol as it was.
    for (int i = 0; i < newNames.size(); ++i) {
        if (!kryl.getNextSectionByName(ProtocolTag, 1, fileNames.at(i), rootSection, status)) {
            continue;
        }
        if (!toSave.at(i) || !kryl.getNext(NameTag, 2, ProtocolTag, status)) {
            continue;
        }
        kryl.getString(NameTag, 2, status);
        importProtocolAs(&kryl, newNames.at(i), status);
    }
    exportLastProtocols();
    return true;
}

void ProtocolList::onExportProtocols() {
    if (!closePropertyPanel()) {
        return;
    }
    ExportProtocolDialog dialog(names, listModality, dialogParent);
    if (dialog.exec() == QDialog::Accepted) {
        exportProtocols(&dialog);
    }
}

bool ProtocolList::exportProtocols(ExportProtocolDialog* dialog) {
    QVector<bool> toSave;
    QVector<bool> overwrite;
    QStringList ownNames;
    QStringList newNames;
    const QString path = dialog->getWriteInfo(toSave, overwrite, ownNames, newNames);
    if (path.isEmpty()) {
        return false;
    }
    // Everything else the file holds, the other list's section included, is kept.
    KrylManager file(path, QIODevice::ReadWrite);
    if (!programfilewriting::ensureSection(file, rootSection)) {
        qCritical("Protocol file %s is damaged: nothing was exported", qPrintable(path));
        return false;
    }
    KrylStatus_t status = KrylOk;
    for (int i = 0; i < protocols.size() && i < toSave.size(); ++i) {
        if (!toSave.at(i)) {
            continue;
        }
        KrylManager staging;
        ProtocolWidget* protocol = protocols.at(i);
        if (!writeProtocolSection(staging, protocol, newNames.at(i), getShortCutByProtocol(protocol))
            || !file.copyProtocol(&staging, newNames.at(i), rootSection, overwrite.at(i), status)) {
            qCritical("Protocol %s could not be exported: protocol file %s was not written",
                      qPrintable(names.at(i)), qPrintable(path));
            return false;
        }
    }
    if (!file.writeToFile()) {
        qCritical("Protocol file %s could not be written", qPrintable(path));
        return false;
    }
    return true;
}
