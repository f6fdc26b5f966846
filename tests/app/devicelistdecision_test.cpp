// What the Connection dock does with a new device list.
#include <gtest/gtest.h>

#include "devicelistdecision.h"

namespace {

// One row: the new list, whether a device is connected and under which name, then the expected
// action, the combo index (-1 for none) and whether to disconnect.
struct DecisionCase {
    const char* name;
    QStringList names;
    bool connected;
    QString connectedName;
    DeviceListDecision::Action action;
    int currentIndex;
    bool disconnect;
};

TEST(DeviceListDecision, Table) {
    const DecisionCase cases[] = {
        {"empty, not connected", {}, false, "", DeviceListDecision::ClearAndDisable, -1, false},
        {"empty, connected", {}, true, "Dravik Demo", DeviceListDecision::ClearAndDisable, -1, true},
        {"offered, first current", {"SN1", "Dravik Demo"}, false, "Dravik Demo", DeviceListDecision::Offer, 0, false},
        {"connected name kept", {"SN1", "Dravik Demo", "Dravik4 Demo"}, true, "Dravik Demo",
         DeviceListDecision::KeepConnection, 1, false},
        {"listed twice: last position", {"SN1", "SN2", "SN1"}, true, "SN1", DeviceListDecision::KeepConnection, 2, false},
        {"connected name gone", {"Dravik Demo", "Dravik4 Demo"}, true, "SN1", DeviceListDecision::Disconnect, 0, true},
        {"names compare exactly", {"sn1"}, true, "SN1", DeviceListDecision::Disconnect, 0, true},
    };
    // Traced: in "listed twice", SN1 sits at 0 and 2, and the index is 2. In "names compare
    // exactly", "sn1" does not match "SN1", so the dock disconnects and selects index 0.
    for (const DecisionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DeviceListDecision d = decideDeviceList(c.names, c.connected, c.connectedName);
        EXPECT_EQ(d.action, c.action);
        EXPECT_EQ(d.currentIndex, c.currentIndex);
        EXPECT_EQ(d.disconnect, c.disconnect);
    }
}

} // namespace
