#ifndef EXPORTPROTOCOLDIALOG_H
#define EXPORTPROTOCOLDIALOG_H

#include "impexpprotocoldialog.h"

// Picks protocols of a list to write into a protocol file: one row per protocol of the list,
// kept across file choices; each choice shows which names the file already holds.
class ExportProtocolDialog : public ImpExpProtocolDialog {
    Q_OBJECT

public:
    ExportProtocolDialog(QStringList names, int modality, QWidget* parent);

protected:
    QString askForFile(const QString& folder) override;
    void checkFileContent() override;
};

#endif
