/*
 * Turns a fresh list of device names and the connection state into the Connection dock's action:
 * clear, offer, keep or drop, with the combo item to make current.
 */
#include "devicelistdecision.h"

DeviceListDecision decideDeviceList(const QStringList& names, bool connected, const QString& connectedName) {
    DeviceListDecision decision;
    if (names.isEmpty()) {
        decision.action = DeviceListDecision::ClearAndDisable;
        // An empty list disconnects only while connected, and currentIndex stays -1.
        decision.disconnect = connected;
        return decision;
    }
    if (!connected) {
        decision.action = DeviceListDecision::Offer;
        decision.currentIndex = 0;
        return decision;
    }
    // With names {A, B, A} and connectedName A, found is 2.
    const int found = names.lastIndexOf(connectedName);
    if (found >= 0) {
        decision.action = DeviceListDecision::KeepConnection;
        decision.currentIndex = found;
    } else {
        decision.action = DeviceListDecision::Disconnect;
        decision.currentIndex = 0;
        decision.disconnect = true;
    }
    return decision;
}
