#ifndef IMPORTPROTOCOLDIALOG_H
#define IMPORTPROTOCOLDIALOG_H

#include "impexpprotocoldialog.h"

// Picks protocols of a protocol file to add to a list: one row per protocol of the chosen
// file, made anew at every file choice; a row whose name the list holds shows the clash.
class ImportProtocolDialog : public ImpExpProtocolDialog {
    Q_OBJECT

public:
    ImportProtocolDialog(QStringList names, int modality, QWidget* parent);

protected:
    QString askForFile(const QString& folder) override;
    void checkFileContent() override;
};

#endif
