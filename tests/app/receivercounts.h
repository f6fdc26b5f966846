#ifndef TESTS_RECEIVERCOUNTS_H
#define TESTS_RECEIVERCOUNTS_H

// Receivers of every signal of a connected window's device-dependent objects and of the
// window itself: what a connection and disconnection cycle must leave as it found it.

#include <map>
#include <string>

#include "devicedataconsumer.h"
#include "devicedataproducer.h"
#include "holdingcontrolwidget.h"
#include "mainwindowaccess.h"
#include "protocollist.h"

inline std::map<std::string, int> receiverCounts(MainWindowAccess& access) {
    std::map<std::string, int> counts;
    countReceivers(access.producer(), counts);
    for (DeviceDataConsumer* consumer : access.consumers()) {
        countReceivers(consumer, counts);
    }
    for (const QVector<DockRow>* table : {&access.controlDocks(), &access.analysisDocks()}) {
        for (const DockRow& row : *table) {
            countReceivers(row.dock, counts);
        }
    }
    countReceivers(access.voltageList(), counts);
    countReceivers(access.currentList(), counts);
    countReceivers(access.voltageHoldWidget(), counts);
    if (access.currentHoldWidget() != nullptr) {
        countReceivers(access.currentHoldWidget(), counts);
    }
    countReceivers(&access.w, counts);
    return counts;
}

#endif
