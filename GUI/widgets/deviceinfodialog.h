#ifndef DEVICEINFODIALOG_H
#define DEVICEINFODIALOG_H

#include "messagedialog.h"

class QLabel;
class QPushButton;

namespace dvkCommLib {
class CommLib;
}

// Identity and versions of the connected device, or of a named one that is not connected.
class DeviceInfoDialog : public MessageDialog {
    Q_OBJECT

public:
    DeviceInfoDialog(dvkCommLib::CommLib* commLib, QString deviceName, QWidget* parent = nullptr);

public slots:
    void onCopyToClipboard();

private:
    void fill(QString deviceName, dvkCommLib::CommLib* commLib);
    void showVersions(unsigned char version, unsigned char subversion, unsigned int firmware);
    void showLines(QString identity, QString version, QString subversion, QString firmware);

    QLabel* identityLabel;
    QLabel* versionLabel;
    QLabel* subversionLabel;
    QLabel* firmwareLabel;
    QPushButton* copyButton;
};

#endif
