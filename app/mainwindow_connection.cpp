// The connection flow: the detector's lists, connecting and disconnecting the device.
#include "mainwindow.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSettings>
#include <QStandardItemModel>
#include <QStringList>

#include "devicelistdecision.h"
#include "errormanager.h"
#include "settingskeeping.h"
#include "switchablenotification.h"
#include "windowtexts.h"

namespace {
// Marks the combo's items that name a bridge this user may not open.
constexpr int InaccessibleRole = Qt::UserRole + 1;
} // namespace

// Converts each UTF-8 name to a QString and lets decideDeviceList choose what to do. It weighs the
// new list against the connection state and the name selected now, and the result gives an action,
// whether to disconnect first, and the index to select.
void MainWindow::onDevicesListChanged(std::vector<std::string> devicesList) {
    QStringList names;
    names.reserve(static_cast<int>(devicesList.size()));
    for (const std::string& name : devicesList) {
        names.append(QString::fromUtf8(name.c_str(), static_cast<int>(name.size())));
    }
    const DeviceListDecision decision = decideDeviceList(names, connected, deviceCombo->currentText());

    if (decision.action == DeviceListDecision::ClearAndDisable) {
        // Disconnect first: it enables the combo, and with nothing listed both stay disabled.
        if (decision.disconnect) {
            // Tears the session down first, then unchecks the button so it no longer shows a
            // connection.
            onConnect(false);
            connectButton->setChecked(false);
        }
        deviceCombo->clear();
        deviceCombo->setEnabled(false);
        connectButton->setEnabled(false);
        return;
    }

    // Clearing the combo also drops the inaccessible bridge items, so they are appended again
    // after the new devices.
    deviceCombo->clear();
    deviceCombo->addItems(names);
    deviceCombo->setCurrentIndex(decision.currentIndex);
    listInaccessibleBridges();
    switch (decision.action) {
    case DeviceListDecision::Offer:
        deviceCombo->setEnabled(true);
        connectButton->setEnabled(true);
        break;
    case DeviceListDecision::Disconnect:
        // The list is refreshed before the teardown, so the combo already shows what is available
        // when it becomes enabled again.
        onConnect(false);
        connectButton->setChecked(false);
        break;
    case DeviceListDecision::KeepConnection:
    // Handled and returned from above; listed only so the switch names every action.
    case DeviceListDecision::ClearAndDisable:
        break;
    }
}

// The stored list is replaced as a whole, then the combo's trailing bridge items are rebuilt from
// it.
void MainWindow::onInaccessibleBridgesChanged(std::vector<std::string> bridges) {
    inaccessibleBridges.clear();
    for (const std::string& place : bridges) {
        inaccessibleBridges.append(QString::fromStdString(place));
    }
    listInaccessibleBridges();
}

void MainWindow::listInaccessibleBridges() {
    // They follow the devices, so the ones listed before are the last items.
    for (int i = deviceCombo->count() - 1; i >= 0 && deviceCombo->itemData(i, InaccessibleRole).toBool(); i--) {
        deviceCombo->removeItem(i);
    }
    // The combo's own model is a QStandardItemModel, whose items can be added disabled and carry
    // the mark.
    auto* model = qobject_cast<QStandardItemModel*>(deviceCombo->model());
    for (const QString& place : inaccessibleBridges) {
        auto* item = new QStandardItem(WindowTexts::inaccessibleBridgeItem(place));
        item->setEnabled(false);
        item->setData(true, InaccessibleRole);
        model->appendRow(item);
    }
}

// A true flag connects to the device named in the combo, a false one disconnects. While a teardown
// runs, every call returns at once.
void MainWindow::onConnect(bool flag) {
    if (disconnecting) {
        return;
    }
    if (flag) {
        if (connected) {
            return;
        }
        // A failed connection leaves the button unchecked, so it matches the state.
        if (!connectDevice(deviceCombo->currentText())) {
            connectButton->setChecked(false);
        }
        return;
    }
    connectButton->setText(QStringLiteral("Connect"));
    if (!connected) {
        return;
    }
    // Holds disconnecting true until the method returns, then restores its old value.
    const QScopedValueRollback<bool> going(disconnecting, true);
    // The GUI objects were built with the library's pointer, so they go before
    // releaseDeviceLibrary deletes the library.
    destroyGuiControls();
    deviceCombo->setEnabled(true);
    connected = false;
    releaseDeviceLibrary();
    removeUpgrade();
    if (settingsLoss != nullptr) {
        QSettings settings;
        settingsLoss->check(settings, this);
    }
}

// On failure the new library object is destroyed as it goes out of scope, and nothing else has
// changed.
bool MainWindow::connectDevice(const QString& name) {
    auto library = std::make_unique<dvkCommLib::CommLib>();
    const dvkCommLib::ErrorCodes_t code = library->connect(name.toUtf8().toStdString());
    if (code != dvkCommLib::Success) {
        ErrorManager box(code);
        return false;
    }
    offerUpgrade(*library);
    // commLib() reads the front of commLibs, so the library is stored before createGuiControls
    // asks for it.
    commLibs.push_back(std::move(library));
    connectButton->setText(QStringLiteral("Disconnect"));
    deviceCombo->setEnabled(false);
    setDeviceInfoInErrorLog();
    createGuiControls();
    // Set only after every control is built.
    connected = true;
    return true;
}

// Does nothing unless the library answers the upgrade query with success. Otherwise any earlier
// notice is replaced, the new one is shown at once, and a Help menu action opens it again later.
void MainWindow::offerUpgrade(dvkCommLib::CommLib& library) {
    std::string notes;
    std::string versionedName;
    if (library.isDeviceUpgradable(notes, versionedName) != dvkCommLib::Success) {
        return;
    }
    removeUpgrade();
    upgradeNotice = std::make_unique<SwitchableNotification>(
        this, WindowTexts::upgradeNoticeKey(QString::fromStdString(versionedName)), true,
        QStringLiteral("Upgradable device"), WindowTexts::upgradeNoticeText(), QString::fromStdString(notes));
    upgradeNotice->exec();
    upgradeNotice->setSwitchable(false);
    upgradeAction.reset(
        helpMenu->addAction(QIcon(QStringLiteral(":/imgs/warning icon.png")), QStringLiteral("Upgrade device")));
    // The action and the notice are reset together in removeUpgrade, so this connection never
    // outlives either one.
    connect(upgradeAction.get(), &QAction::triggered, upgradeNotice.get(), &SwitchableNotification::exec);
}

void MainWindow::removeUpgrade() {
    // Deleting the action takes it out of the menu.
    upgradeAction.reset();
    upgradeNotice.reset();
}

void MainWindow::releaseDeviceLibrary() {
    for (const std::unique_ptr<dvkCommLib::CommLib>& library : commLibs) {
        // The library is deleted either way, and its destructor stops what is left.
        (void)library->disconnect();
    }
    commLibs.clear();
}

// Returns the first stored library, so commLibs must not be empty when this is called.
dvkCommLib::CommLib* MainWindow::commLib() const {
    return commLibs.front().get();
}
