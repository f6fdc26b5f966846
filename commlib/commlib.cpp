/*
 * Connects one device through a dispatcher chosen from the type its identification memory reports,
 * and lists attached FTDI interfaces through the driver. connect builds an identification reader
 * (a demo reader for demo device names), classifies the reader's device tuple, creates a
 * dispatcher of that type and hands it the reader. Only a successful connect stores the dispatcher
 * in messageDispatcher. disconnect frees the dispatcher only after its own disconnect succeeds;
 * the destructor also frees it once its transport has stopped. detectDevices strips the channel
 * letter from each listed serial and keeps each name once, so every channel of one bridge yields a
 * single entry.
 */
#include "commlib.h"

#include <algorithm>

#include "dispatcherfactory.h"
#include "ftdiapi.h"
#include "ftdieeprom56.h"
#include "ftdieepromdemo.h"
#include "messagedispatcher.h"

namespace dvkCommLib {

bool getDeviceCount(unsigned int& numDevs) {
    uint32_t count = 0;
    // With FT_LIST_NUMBER_ONLY the driver writes the count through the first argument. numDevs is
    // written only when the driver answers FT_OK.
    if (FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY) != FT_OK) {
        return false;
    }
    numDevs = count;
    return true;
}

// What the driver lists at `index`: a serial number with its channel letter, or the place of
// a bridge it may not open.
static FT_STATUS listedName(unsigned int index, std::string& name) {
    char buffer[FT_SERIAL_BUFFER_SIZE] = {};
    // With FT_LIST_BY_INDEX the driver takes the index itself in the pointer argument, hence the
    // integer-to-pointer cast.
    FT_STATUS status = FT_ListDevices(reinterpret_cast<void*>(static_cast<uintptr_t>(index)), buffer, FT_LIST_BY_INDEX);
    // Forces termination in case the driver filled the whole buffer. The name is copied whatever
    // the status, so the access-denied path still receives what the driver wrote.
    buffer[FT_SERIAL_BUFFER_SIZE - 1] = '\0';
    name = buffer;
    return status;
}

std::string getDeviceSerial(unsigned int index) {
    std::string serial;
    if (listedName(index, serial) != FT_OK || serial.empty()) {
        return std::string();
    }
    // Drops the last character, so "XY7A" and "XY7B" both become "XY7". Empty names were already
    // rejected, so pop_back never runs on an empty string.
    serial.pop_back(); // the channel letter
    return serial;
}

// A linear search keeps first-seen order and skips empty names. The lists are short, one entry per
// attached interface.
static void addOnce(std::vector<std::string>& names, const std::string& name) {
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) {
        names.push_back(name);
    }
}

// The caller owns the returned reader and must delete it, or pass it on, on every path.
static FtdiEeprom* createIdentificationReader(const std::string& deviceId) {
    if (isDemoDeviceName(deviceId)) {
        return new FtdiEepromDemo(deviceId);
    }
    return new FtdiEeprom56(deviceId);
}

CommLib::CommLib() = default;

CommLib::~CommLib() {
    if (messageDispatcher == nullptr) {
        return;
    }
    // A dispatcher whose close failed has still joined its threads: free it then too.
    // One with running threads is never deleted under them.
    if (messageDispatcher->disconnect() == Success || messageDispatcher->transportStopped()) {
        delete messageDispatcher;
    }
    messageDispatcher = nullptr;
}

ErrorCodes_t CommLib::connect(std::string deviceId) {
    // A second connect is refused rather than replacing the first dispatcher.
    if (messageDispatcher != nullptr) {
        return ErrorDeviceAlreadyConnected;
    }
    FtdiEeprom* reader = createIdentificationReader(deviceId);
    DeviceTypes_t type;
    // A tuple that cannot be classified, or a type above DeviceDravikLarch, is rejected before any
    // dispatcher exists. The reader is freed on each of these early returns.
    if (MessageDispatcher::getDeviceType(reader->getDeviceTuple(), type) != Success || type > DeviceDravikLarch) {
        delete reader;
        return ErrorDeviceTypeNotRecognized;
    }
    MessageDispatcher* dispatcher = createDispatcher(type, deviceId);
    if (dispatcher == nullptr) {
        delete reader;
        return ErrorDeviceTypeNotRecognized;
    }
    // From here on this function no longer deletes the reader itself, on success or failure.
    ErrorCodes_t ret = dispatcher->connect(reader);
    if (ret == Success) {
        messageDispatcher = dispatcher;
        return Success;
    }
    // Undoes a half-made connection; the connection's own refusal is the one to report.
    (void)dispatcher->disconnect();
    // A dispatcher that fails to connect is never stored. It is freed here only when its transport
    // has stopped.
    if (dispatcher->transportStopped()) {
        delete dispatcher;
    }
    return ret;
}

ErrorCodes_t CommLib::disconnect() {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    ErrorCodes_t ret = messageDispatcher->disconnect();
    // On failure the dispatcher stays stored and connected, so a later disconnect can try again.
    if (ret != Success) {
        return ret;
    }
    delete messageDispatcher;
    messageDispatcher = nullptr;
    return Success;
}

ErrorCodes_t CommLib::getDeviceInfo(std::string deviceId, unsigned char& deviceVersion,
                                    unsigned char& deviceSubversion, unsigned int& firmwareVersion) {
    // Works without a connection and without touching messageDispatcher. The outputs are written
    // even when identification failed; the returned code tells the caller whether to trust them.
    FtdiEeprom* reader = createIdentificationReader(deviceId);
    DeviceTuple_t tuple = reader->getDeviceTuple();
    ErrorCodes_t ret = reader->getIdentificationResult();
    delete reader;
    // Only the low byte of version and subversion survives; for example, 0x0102 becomes 0x02.
    deviceVersion = static_cast<unsigned char>(tuple.version & 0xFF);
    deviceSubversion = static_cast<unsigned char>(tuple.subversion & 0xFF);
    firmwareVersion = static_cast<unsigned int>(tuple.fwVersion);
    return ret;
}

ErrorCodes_t CommLib::getDeviceInfo(std::string& deviceId, std::string& deviceName, unsigned char& deviceVersion,
                                    unsigned char& deviceSubversion, unsigned int& firmwareVersion) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    DeviceTuple_t tuple = messageDispatcher->getDeviceTuple();
    // deviceId is an output here, taken from the connected dispatcher, unlike the input of the
    // static overload.
    deviceId = messageDispatcher->getDeviceId();
    deviceName = messageDispatcher->getDeviceName();
    deviceVersion = static_cast<unsigned char>(tuple.version & 0xFF);
    deviceSubversion = static_cast<unsigned char>(tuple.subversion & 0xFF);
    firmwareVersion = static_cast<unsigned int>(tuple.fwVersion);
    return Success;
}

ErrorCodes_t CommLib::isDeviceUpgradable(std::string& upgradeNotes, std::string& deviceVersionedName) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    upgradeNotes = messageDispatcher->getUpgradeNotes();
    deviceVersionedName = messageDispatcher->getDeviceVersionedName();
    // Both outputs are filled before the check. Empty notes mean no upgrade is offered.
    return upgradeNotes.empty() ? ErrorUpgradesNotAvailable : Success;
}

ErrorCodes_t CommLib::detectDevices(std::vector<std::string>& deviceIds) {
    std::vector<std::string> deniedBridges;
    return detectDevices(deviceIds, deniedBridges);
}

// Both lists are cleared only after the driver has counted. If counting fails they keep their
// previous contents, and on zero devices they come back empty.
ErrorCodes_t CommLib::detectDevices(std::vector<std::string>& deviceIds, std::vector<std::string>& deniedBridges) {
    unsigned int numDevs = 0;
    if (!getDeviceCount(numDevs)) {
        return ErrorListDeviceFailed;
    }
    deviceIds.clear();
    deniedBridges.clear();
    if (numDevs == 0) {
        return ErrorNoDeviceFound;
    }
    for (unsigned int index = 0; index < numDevs; index++) {
        std::string name;
        FT_STATUS status = listedName(index, name);
        // A denied entry keeps the driver's text whole, its place on the bus, with nothing
        // stripped.
        if (status == FT_ACCESS_DENIED) {
            addOnce(deniedBridges, name);
        } else if (status == FT_OK && !name.empty()) {
            name.pop_back(); // the channel letter
            addOnce(deviceIds, name);
        }
    }
    // Success is returned even when every entry was denied or skipped, leaving deviceIds empty.
    return Success;
}

} // namespace dvkCommLib
