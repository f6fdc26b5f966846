// Opening the data channel, the connection handshake and disconnection.
#include <chrono>

#include "ftdieeprom.h"
#include "messagedispatcher.h"

using namespace dvkCommLib;

// The number of reset-and-ping rounds connect tries before it gives up with ErrorDevicePingFailed.
static constexpr int HandshakeAttempts = 6;
// The number of getNextMessage calls made per reset while waiting for MsgDevFpgaResetDone. Each
// call can wait up to one second on an empty ring, so one reset can take about 11 seconds.
static constexpr int FpgaResetAnswerReads = 11;

// The port is opened by a serial number made of deviceId with the channel letter appended. If
// configuration fails, the handle is closed before returning, so the caller never keeps a
// half-configured port.
ErrorCodes_t MessageDispatcher::initFtdiChannel(FT_HANDLE* handle, char channel) {
    std::string name = deviceId + channel;
    if (FT_OpenEx(const_cast<char*>(name.c_str()), FT_OPEN_BY_SERIAL_NUMBER, handle) != FT_OK) {
        return ErrorDeviceConnectionFailed;
    }
    if (FT_SetLatencyTimer(*handle, 2) != FT_OK || FT_SetUSBParameters(*handle, 4096, 4096) != FT_OK ||
        FT_Purge(*handle, FT_PURGE_RX | FT_PURGE_TX) != FT_OK) {
        FT_Close(*handle);
        return ErrorFtdiConfigurationFailed;
    }
    return Success;
}

// Clears a stop flag left set by an earlier disconnect before the threads start. threadsStarted
// tells disconnect that there are threads to join.
void MessageDispatcher::startTransportThreads() {
    stopConnectionFlag = false;
    rxThread = std::thread(&MessageDispatcher::readAndParseMessages, this);
    txThread = std::thread(&MessageDispatcher::unwrapAndSendMessages, this);
    threadsStarted = true;
}

void MessageDispatcher::stopTransportThreads() {
    stopConnectionFlag = true;
    // Wake every wait for ring room, so nothing hangs on a ring nobody drains.
    {
        std::lock_guard<std::mutex> lock(rxMutex);
        rxMsgBufferNotFull.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(txMutex);
        txMsgBufferNotFull.notify_all();
        txMsgBufferNotEmpty.notify_all();
    }
    // Only joinable threads are joined, so a stop that runs twice or before the threads exist does
    // not throw.
    if (rxThread.joinable()) {
        rxThread.join();
    }
    if (txThread.joinable()) {
        txThread.join();
    }
}

ErrorCodes_t MessageDispatcher::connect(FtdiEeprom* eeprom) {
    if (connected) {
        return ErrorDeviceAlreadyConnected;
    }
    connected = true;
    ftdiEeprom = eeprom;

    ErrorCodes_t ret = initFtdiChannel(&ftdiRxHandle, rxFraming.channel);
    if (ret != Success) {
        return ret;
    }
    rxHandleOpen = true;
    // When both framings use the same channel letter, one handle serves both directions. Only
    // rxHandleOpen is then set, so disconnect closes the handle once.
    if (txFraming.channel == rxFraming.channel) {
        ftdiTxHandle = ftdiRxHandle;
    } else {
        ret = initFtdiChannel(&ftdiTxHandle, txFraming.channel);
        if (ret != Success) {
            return ret;
        }
        txHandleOpen = true;
    }

    {
        // Passing true zero-fills the LSB noise table, so each connection starts with the noise
        // off.
        std::lock_guard<std::mutex> params(paramsMutex);
        initializeLsbNoise(true);
    }
    initializeCompensations();
    // The handshake below reads answers through getNextMessage, so the transport threads have to
    // be running first.
    startTransportThreads();

    RxOutput_t rxOutput;
    rxOutput.msgTypeId = MsgDevInvalid;
    bool pinged = false;
    // Each round resets the FPGA and then waits for its reset-done answer. A round without that
    // answer ends connect at once. A failed ping starts another round, up to HandshakeAttempts
    // rounds.
    for (int attempt = 0; attempt < HandshakeAttempts && !pinged; attempt++) {
        // Its answer is the reset-done message awaited below.
        (void)resetFpga();
        bool resetDone = false;
        for (int read = 0; read < FpgaResetAnswerReads && !resetDone; read++) {
            resetDone = getNextMessage(rxOutput) == Success && rxOutput.msgTypeId == MsgDevFpgaResetDone;
        }
        if (!resetDone) {
            return ErrorDeviceFpgaResetFailed;
        }
        pinged = ping() == Success;
    }
    if (!pinged) {
        return ErrorDevicePingFailed;
    }

    // The chip reset is asserted, held for resetPulseDurationMs (no sleep when that is 0), then
    // released. A failure at either edge ends connect.
    if (resetChip(true) != Success) {
        return ErrorDeviceChipResetFailed;
    }
    if (resetPulseDurationMs > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(resetPulseDurationMs));
    }
    if (resetChip(false) != Success) {
        return ErrorDeviceChipResetFailed;
    }
    // Defaults a model may lack (0x50000): the connection stands either way.
    (void)setSecondaryDeviceSwitch(false);
    // The offset delta of every current channel is set to zero; each result is ignored.
    for (uint16_t channel = 0; channel < currentChannelsNum; channel++) {
        (void)setVcCurrentOffsetDelta(channel, Measurement{0.0, UnitPfxNone, "A"});
    }
    return Success;
}

ErrorCodes_t MessageDispatcher::disconnect() {
    // A disconnect that has already set the stop flag is refused, so a second call cannot join or
    // close anything twice.
    if (!connected || stopConnectionFlag) {
        return ErrorDeviceNotConnected;
    }
    stopConnectionFlag = true;
    // Both threads are joined before either handle is closed.
    if (threadsStarted) {
        stopTransportThreads();
    }
    if (rxHandleOpen) {
        if (FT_Close(ftdiRxHandle) != FT_OK) {
            return ErrorDeviceDisconnectionFailed;
        }
        rxHandleOpen = false;
    }
    if (txHandleOpen) {
        if (FT_Close(ftdiTxHandle) != FT_OK) {
            return ErrorDeviceDisconnectionFailed;
        }
        txHandleOpen = false;
    }
    // The eeprom handed to connect is owned from then on and deleted here.
    delete ftdiEeprom;
    ftdiEeprom = nullptr;
    ftdiRxHandle = nullptr;
    ftdiTxHandle = nullptr;
    connected = false;
    return Success;
}

bool MessageDispatcher::transportStopped() const {
    return !rxThread.joinable() && !txThread.joinable();
}

// Queues the reset message without waiting for an answer. It then zeroes the cached offset and,
// under paramsMutex, reselects the offset resolution to match.
ErrorCodes_t MessageDispatcher::resetFpga() {
    wrapOutgoingMessage(MsgFpgaReset, std::vector<uint16_t>(), 0);
    std::lock_guard<std::mutex> params(paramsMutex);
    offsetCompensationValue = 0.0;
    selectVoltageOffsetResolution();
    return Success;
}

// Any failure from manageOutgoingMessageLife is reported as ErrorDevicePingFailed.
ErrorCodes_t MessageDispatcher::ping() {
    if (manageOutgoingMessageLife(MsgPing, std::vector<uint16_t>(), 0) != Success) {
        return ErrorDevicePingFailed;
    }
    return Success;
}
