#include "devicedetector.h"

#include <QThread>
#include <QTimer>

#include <algorithm>
#include <utility>

#include "errorcodes.h"

namespace {
const char* const DemoDevices[] = {"Dravik Demo", "Dravik4 Demo"};

// Same length and every name of `a` found in `b`: the order does not count.
bool sameNames(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return a.size() == b.size() && std::all_of(a.begin(), a.end(), [&b](const std::string& name) {
               return std::find(b.begin(), b.end(), name) != b.end();
           });
}
} // namespace

DeviceDetector::DeviceDetector() : DeviceDetector(DeviceLister{}) {}

DeviceDetector::DeviceDetector(DeviceLister deviceLister)
    : commLib(std::make_unique<dvkCommLib::CommLib>()), timer(std::make_unique<QTimer>()),
      lister(std::move(deviceLister)) {
    qRegisterMetaType<std::vector<std::string>>("vector <string>");
    if (!lister) {
        lister = [this](std::vector<std::string>& devices) { return commLib->detectDevices(devices, currentDenied); };
    }
    timer->setInterval(PollIntervalMs);
    timer->setSingleShot(false);
    timer->start();
}

DeviceDetector::~DeviceDetector() {
    // A timer is stopped in its own thread; from any other, leave that to its thread.
    if (timer->thread() == QThread::currentThread()) {
        timer->stop();
    } else {
        timer.release()->deleteLater();
    }
}

void DeviceDetector::onStartDetecting() {
    connect(timer.get(), &QTimer::timeout, this, &DeviceDetector::detectDevices, Qt::UniqueConnection);
}

void DeviceDetector::onStopDetecting() {
    disconnect(timer.get(), &QTimer::timeout, this, &DeviceDetector::detectDevices);
}

void DeviceDetector::detectDevices() {
    const dvkCommLib::ErrorCodes_t code = lister(currentList);
    if (code != dvkCommLib::Success && code != dvkCommLib::ErrorNoDeviceFound) {
        // Silent: the last report stands and the next tick tries again. The demo names are
        // not appended here, so the untouched list does not grow tick after tick.
        return;
    }
    reportDeniedBridges();
    currentList.insert(currentList.end(), std::begin(DemoDevices), std::end(DemoDevices));
    if (!sameNames(currentList, lastReportedList)) {
        lastReportedList = currentList;
        emit devicesListChanged(lastReportedList);
    }
}

void DeviceDetector::reportDeniedBridges() {
    if (sameNames(currentDenied, lastReportedDenied)) {
        return;
    }
    for (const std::string& place : currentDenied) {
        if (std::find(lastReportedDenied.begin(), lastReportedDenied.end(), place) == lastReportedDenied.end()) {
            qWarning("%s cannot be opened: no permission to access it (libusb access error). Install the udev rule %s "
                     "(README, \"A real amplifier\") and plug the amplifier in again.",
                     place.c_str(), dvkCommLib::BridgeAccessRuleFile);
        }
    }
    lastReportedDenied = currentDenied;
    emit inaccessibleBridgesChanged(lastReportedDenied);
}
