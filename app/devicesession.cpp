/*
 * Tears down a connection's session in order. The destructor stops the layout timer and cuts the
 * protocol signals, then stops the producer and each consumer. Only after that are the members
 * destroyed.
 */
#include "devicesession.h"

#include <QDockWidget>
#include <QShortcut>

#include "devicedataconsumer.h"
#include "devicedataproducer.h"
#include "plottab.h"
#include "protocoldockwidget.h"
#include "protocollist.h"

DeviceSession::DeviceSession() = default;

DeviceSession::~DeviceSession() {
    layoutRestore.stop();
    // The lists are cut before any thread stops, so nothing a list emits while being deleted
    // reaches the plot window or a consumer.
    cutProtocolConnections();
    if (producer != nullptr) {
        producer->onStopProducing();
    }
    for (DeviceDataConsumer* consumer : consumers) {
        consumer->onStopConsuming();
    }
    // The members go now, in the reverse of their declaration.
}

void DeviceSession::cutProtocolConnections() {
    // Each of the dock and the two lists that exists loses every connection to the plot window and
    // to every consumer. Its connections to other receivers stay.
    for (const QObject* sender : {static_cast<QObject*>(protocolDock), static_cast<QObject*>(voltageList),
                                  static_cast<QObject*>(currentList)}) {
        if (sender == nullptr) {
            continue;
        }
        if (plotWindow != nullptr) {
            QObject::disconnect(sender, nullptr, plotWindow.get(), nullptr);
        }
        for (DeviceDataConsumer* consumer : consumers) {
            QObject::disconnect(sender, nullptr, consumer, nullptr);
        }
    }
}
