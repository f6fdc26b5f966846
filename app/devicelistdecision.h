#ifndef DEVICELISTDECISION_H
#define DEVICELISTDECISION_H

#include <QString>
#include <QStringList>

// What the Connection dock does with a new device list.
struct DeviceListDecision {
    enum Action {
        ClearAndDisable,    // empty list: nothing to offer
        Offer,              // not connected: offer the names, the first one current
        KeepConnection,     // connected and the device still listed
        Disconnect          // connected and the device gone
    };
    Action action = ClearAndDisable;
    int currentIndex = -1; // the combo's current item after filling it
    bool disconnect = false;
};

// `connectedName` is the connected device's name, ignored while not connected. A name
// listed twice counts at its last position.
DeviceListDecision decideDeviceList(const QStringList& names, bool connected, const QString& connectedName);

#endif
