/*
 * Fills a message dialog with four centred lines (identity, version, subversion, firmware) and a
 * button that copies them to the clipboard, one per line. The lines come from the open connection
 * when one is given, and otherwise from a static lookup by device name. With neither, or when the
 * lookup fails, the lines carry a message instead and the copy button is hidden.
 */
#include "deviceinfodialog.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "commlib.h"

namespace {

constexpr int GapAboveCopyButton = 10;

} // namespace

DeviceInfoDialog::DeviceInfoDialog(dvkCommLib::CommLib* commLib, QString deviceName, QWidget* parent) :
    MessageDialog("Device Info", true, parent) {
    // Created empty; fill writes them once the copy button exists, since some outcomes hide it.
    identityLabel = addMainText(QString());
    versionLabel = addMainText(QString());
    subversionLabel = addMainText(QString());
    firmwareLabel = addMainText(QString());
    for (QLabel* label : {identityLabel, versionLabel, subversionLabel, firmwareLabel}) {
        label->setAlignment(Qt::AlignCenter);
    }
    mainLayout->addSpacing(GapAboveCopyButton);

    auto* copyRow = new QHBoxLayout;
    copyButton = new QPushButton("copy information to clipboard");
    copyRow->addStretch();
    copyRow->addWidget(copyButton);
    copyRow->addStretch();
    mainLayout->addLayout(copyRow);
    connect(copyButton, &QPushButton::clicked, this, &DeviceInfoDialog::onCopyToClipboard);

    fill(deviceName, commLib);
    addDefaultButtonBox();
    centerOnParent(parent);
}

void DeviceInfoDialog::onCopyToClipboard() {
    const QStringList lines = {identityLabel->text(), versionLabel->text(), subversionLabel->text(),
                               firmwareLabel->text()};
    // Blank lines still get their newline, so the text always holds three separators.
    QApplication::clipboard()->setText(lines.join("\n"));
}

void DeviceInfoDialog::fill(QString deviceName, dvkCommLib::CommLib* commLib) {
    // Zero until a lookup succeeds.
    unsigned char version = 0;
    unsigned char subversion = 0;
    unsigned int firmware = 0;
    if (commLib != nullptr) {
        std::string serial;
        std::string model;
        // With a connection, a failure falls through to the error lines below, even when a name
        // was given.
        if (commLib->getDeviceInfo(serial, model, version, subversion, firmware) == dvkCommLib::Success) {
            identityLabel->setText("Device ID: " + deviceName + " (connected)");
            showVersions(version, subversion, firmware);
            return;
        }
    } else if (deviceName.isEmpty()) {
        showLines("No devices connected", QString(), "Please plug a device in to get its information", QString());
        copyButton->hide();
        return;
    } else if (dvkCommLib::CommLib::getDeviceInfo(deviceName.toStdString(), version, subversion, firmware) ==
               dvkCommLib::Success) {
        identityLabel->setText("Device ID: " + deviceName + " (not connected)");
        showVersions(version, subversion, firmware);
        return;
    }
    // Shared by both failed lookups. The version and firmware lines are blanked so no stale text
    // remains.
    showLines("Error getting the device info", QString(),
              "Please restart restart Morvane and unplug/replug your device and try again", QString());
    copyButton->hide();
}

void DeviceInfoDialog::showVersions(unsigned char version, unsigned char subversion, unsigned int firmware) {
    // Written as decimal, so version 2 shows as "Device version: 2".
    versionLabel->setText("Device version: " + QString::number(version));
    subversionLabel->setText("Device subversion: " + QString::number(subversion));
    firmwareLabel->setText("Firmware version: " + QString::number(firmware));
}

void DeviceInfoDialog::showLines(QString identity, QString version, QString subversion, QString firmware) {
    identityLabel->setText(identity);
    versionLabel->setText(version);
    subversionLabel->setText(subversion);
    firmwareLabel->setText(firmware);
}
