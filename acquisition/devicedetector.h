#ifndef DEVICEDETECTOR_H
#define DEVICEDETECTOR_H

#include <QMetaType>
#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commlib.h"

class QTimer;

Q_DECLARE_METATYPE(std::vector<std::string>)

// Keeps the list of connectable devices current: every 2000 ms, while detection is on, it
// lists the attached bridges, adds the two demo devices and reports the list when its
// names changed. Bridges this user may not open are reported apart, and logged once when
// they appear, with what to do about it. Meant to live in a thread of its own; its poll
// timer stays in the thread that built it, so each tick reaches the detector queued.
class DeviceDetector : public QObject {
    Q_OBJECT

public:
    // Fills the list with the attached devices' serial numbers and answers the library's code.
    using DeviceLister = std::function<dvkCommLib::ErrorCodes_t(std::vector<std::string>&)>;

    static constexpr int PollIntervalMs = 2000;

    DeviceDetector();
    // Lists through `lister` instead of the device library (which lists no denied bridges).
    explicit DeviceDetector(DeviceLister lister);
    ~DeviceDetector() override;

    DeviceDetector(const DeviceDetector&) = delete;
    DeviceDetector& operator=(const DeviceDetector&) = delete;

    // The poll timer, which belongs to the constructing thread.
    QTimer* pollTimer() const { return timer.get(); }

public slots:
    void onStartDetecting();
    void onStopDetecting();
    void detectDevices();

signals:
    void devicesListChanged(std::vector<std::string> devicesList);
    // The places of the bridges this user may not open, whenever they change.
    void inaccessibleBridgesChanged(std::vector<std::string> bridges);

private:
    // Logs the newly denied bridges and reports the set when it changed.
    void reportDeniedBridges();

    std::unique_ptr<dvkCommLib::CommLib> commLib;
    std::vector<std::string> lastReportedList;
    std::vector<std::string> currentList;
    std::vector<std::string> lastReportedDenied;
    std::vector<std::string> currentDenied;
    std::unique_ptr<QTimer> timer;
    DeviceLister lister;
};

#endif
