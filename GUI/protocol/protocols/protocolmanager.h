#ifndef PROTOCOLMANAGER_H
#define PROTOCOLMANAGER_H

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>

#include "errorcodes.h"
#include "itemsprocstatus.h"
#include "measurement.h"
#include "protocolitem.h"
#include "protocolstatus.h"
#include "protocoltype.h"
// Complete, so that the signals' protocol argument is a known meta-type.
#include "protocolwidget.h"

namespace dvkCommLib {
class CommLib;
}

// Sends one protocol to the amplifier and starts it: the snapshot, the trigger outputs, the
// structure, one call per runtime item and the start command. Numbers every accepted start
// with a 16-bit id and announces it. Each protocol list owns one; GUI thread only.
class ProtocolManager : public QObject {
    Q_OBJECT

public:
    using ProtocolApplicationStatus_t = ProtocolStatus::ProtocolApplicationStatus_t;
    // Shows a refused device call; the library's box by default.
    using DeviceErrorBox = std::function<void(dvkCommLib::ErrorCodes_t)>;

    explicit ProtocolManager(dvkCommLib::CommLib* lib);

    // 0 started; 1 to 9 the interpretation's failure; 10 inhibited; 11 a device call refused
    // (its box shown, nothing emitted, the ids kept); 12 the program is ending (nothing sent,
    // nothing emitted). A stop protocol goes through whatever the ending.
    ProtocolApplicationStatus_t startProtocol(ProtocolWidget* protocol, bool record);
    // Nothing while the program is ending.
    void saveLast(ProtocolWidget* protocol);
    ProtocolType_t getLastStartedType() const;
    void setSecondaryDevice(bool secondary);

    unsigned int getProtocolId() const;
    unsigned int getSavedRunId() const;
    void setDeviceErrorBox(DeviceErrorBox box);

    // 1 to 9 stay, anything else is 0.
    static ProtocolApplicationStatus_t toProtocolApplicationStatus(ItemsProcStatus_t status);

public slots:
    void onIncreaseProtocolId();
    // A secondary device restarts the last protocol, if it still exists.
    void onProtocolEnded();

signals:
    void protocolStarted(unsigned int protocolId, ProtocolWidget* protocol);
    void protocolSaveRequest(unsigned int savedRunId, ProtocolWidget* protocol);
    // A current-clamp protocol is about to be sent.
    void currentApplied();

private:
    // Once the program is ending, no start but a stop goes through (saveLast checks it too), and
    // standard output says which did not.
    static bool refusedAtEnding(const ProtocolWidget* protocol, bool record);
    // The device part of a start: the first refused call's code, or 0.
    dvkCommLib::ErrorCodes_t sendProtocol(ProtocolWidget* protocol, const ProtocolItems& items, bool currentClamp,
                                          uint16_t sweeps, const dvkCommLib::Measurement& hold);
    dvkCommLib::ErrorCodes_t sendTriggers(ProtocolWidget* protocol);
    dvkCommLib::ErrorCodes_t sendItem(const ProtocolItem& item, uint16_t index, bool currentClamp);

    dvkCommLib::CommLib* lib;
    uint16_t protocolId = 0;
    uint16_t savedRunId = 0;
    ProtocolType_t lastStartedType = ProtocolTypeGapFree;
    // A list may delete its protocols at any time; a deleted one is not restarted.
    QPointer<ProtocolWidget> lastProtocol;
    bool lastRecord = false;
    bool secondaryDevice = false;
    dvkCommLib::Measurement level0{0.0, dvkCommLib::UnitPfxNone, "V"};
    dvkCommLib::Measurement level1{0.0, dvkCommLib::UnitPfxNone, "V"};
    dvkCommLib::Measurement level2{0.0, dvkCommLib::UnitPfxNone, "V"};
    dvkCommLib::Measurement level3{0.0, dvkCommLib::UnitPfxNone, "V"};
    dvkCommLib::Measurement duration{0.0, 4, "s"};
    dvkCommLib::Measurement durationStep{0.0, 4, "s"};
    dvkCommLib::Measurement frequency{0.0, 6, "Hz"};
    DeviceErrorBox deviceErrorBox;
};

#endif
