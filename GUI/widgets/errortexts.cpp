/*
 * Maps each result code of the device library and of the two protocol status families to a pair of
 * texts, what failed and what to do. One switch per family returns the pair for each case. The
 * getters each pick one half of a pair, and errorBoxText joins a pair into the text of a message
 * box, where the error "NONE" means no box. Advice that names a program protocol file is built
 * from the home folder at each call.
 */
#include "errortexts.h"

#include "supportcontact.h"

#include <QDir>

namespace {

// Error and advice for one code; either may be empty.
struct ErrorTexts {
    QString error;
    QString advice;
};

// The no-box marker that errorBoxText compares against, returned for every code that must stay
// silent.
const char* const noneText = "NONE";
// Shared by the connection and hardware failures that a fresh plug-in may clear.
const char* const replugAdvice = "Try to unplug and replug the device and restart Morvane.";
// Shared error for the start-time rejections; the advice tells them apart.
const char* const startFailed = "Couldn't start the selected protocol";

// A program protocol file, in the home folder as it is now.
QString programProtocolPath(const QString& name) {
    // For "vhold0" under home folder /home/u this gives /home/u/Morvane/Protocols/vhold0.kryl.
    return QDir::homePath() + "/Morvane/Protocols/" + name + ".kryl";
}

QString missingFileAdvice(const QString& name) {
    return "Check that the file " + programProtocolPath(name)
           + " exists.\nIf it doesn't please copy it from Protocols folder within Morvane installation path.";
}

ErrorTexts commLibTexts(dvkCommLib::ErrorCodes_t code) {
    using namespace dvkCommLib;
    switch (code) {
    // Success maps to "NONE" with no advice, so no box is shown.
    case Success: return {noneText, {}};
    case ErrorNoDeviceFound: return {"No devices detected", {}};
    case ErrorListDeviceFailed: return {"Devices detection failed", "If any device is connected try restarting Morvane."};
    // Already-connected and failed connection share one text, so the box cannot tell them apart.
    case ErrorEepromAlreadyConnected: return {"Connection to device EEPROM failed", replugAdvice};
    case ErrorEepromConnectionFailed: return {"Connection to device EEPROM failed", replugAdvice};
    case ErrorEepromDisconnectionFailed: return {"Disconnection from device EEPROM failed", replugAdvice};
    case ErrorEepromNotConnected: return {"Not connected to device EEPROM", replugAdvice};
    case ErrorEepromReadFailed: return {"Read from device EEPROM failed", replugAdvice};
    case ErrorEepromNotRecognized: return {"Device EEPROM not recognized", "This device probably is not usable with Morvane."};
    case ErrorDeviceTypeNotRecognized:
        return {"Device type not controllable with Morvane",
                "Check the device info in \"?\" menu and\ncontact " + SupportContact::emailAddress()
                    + " to know\nwhich software you should use with your device."};
    case ErrorDeviceAlreadyConnected: return {"Device already connected", {}};
    case ErrorDeviceNotConnected: return {"Device not connected", {}};
    case ErrorDeviceConnectionFailed: return {"Connection to device failed", replugAdvice};
    case ErrorFtdiConfigurationFailed: return {"Ftdi configuration failed", replugAdvice};
    case ErrorDevicePingFailed: return {"Device ping failed", replugAdvice};
    case ErrorDeviceFpgaResetFailed: return {"Device FW reset failed", replugAdvice};
    case ErrorDeviceChipResetFailed: return {"Device HW reset failed", replugAdvice};
    case ErrorDeviceDisconnectionFailed: return {"Disconnection from device failed", replugAdvice};
    case ErrorSendMessageFailed: return {"Failed to send message to the device", replugAdvice};
    case ErrorCommandNotImplemented: return {"Command not implemented", {}};
    case ErrorValueOutOfRange: return {"Value out of range for the device", {}};
    // Warnings have texts as well; whether one is shown is decided by the caller.
    case WarningNoValueChanged: return {"Set value identical to current one", {}};
    case ErrorBadlyFormedProtocolLoop: return {"Trying to use a badly formed loop within a protocol", {}};
    case WarningNoDataAvailable: return {"No data available", {}};
    case ErrorRepeatedHeader: return {"Receiving data header copy", {}};
    case ErrorRepeatedTail: return {"Receiving data tail copy", {}};
    case ErrorIllFormedMessage: return {"Receiving badly formed message", {}};
    case ErrorFeatureNotImplemented: return {"This feature is not implemented for the current device", {}};
    case ErrorUpgradesNotAvailable: return {"No upgrades available for the current device", {}};
    case ErrorUnknown: return {"Unknown error", replugAdvice};
    }
    // Reached only for a value that no case names, such as a cast integer. Both texts are then
    // empty and errorBoxText gives ".".
    return {};
}

ErrorTexts protocolManagerTexts(ProtocolStatus::ProtocolApplicationStatus_t status) {
    using namespace ProtocolStatus;
    switch (status) {
    // The start itself maps "NONE" to both halves, so errorBoxText returns empty.
    case ProtocolStarted: return {noneText, noneText};
    case ProtocolSequenceMissingItems: return {startFailed, "A sequence requires more protocol items than are available."};
    case ProtocolSequencesOverlapped: return {startFailed, "Two sequences are overlapped."};
    case ProtocolItemsAfterInfiniteSequence: return {startFailed, "Protocol items found after an infinite sequence."};
    case ProtocolTooManyItems: return {startFailed, "Too many protocol items for this device."};
    case ProtocolNoItems: return {startFailed, "No protocol items found for this device."};
    case ProtocolStimulusTooHigh: return {startFailed, "The stimulus value is too high."};
    case ProtocolStimulusTooLow: return {startFailed, "The stimulus value is too low."};
    case ProtocolItemTooShort: return {startFailed, "The duration of one protocol items is too low."};
    case ProtocolNotProcessed:
        return {startFailed, "The protocol was not processed correctly.\nPlease try again or write to "
                                 + SupportContact::emailAddress() + " for support."};
    case ProtocolInhibited: return {"The selected protocol is inhibited", {}};
    // A device refusal and program shutdown also map to "NONE", so these statuses show no box.
    case ProtocolDeviceRefused: return {noneText, noneText};
    case ProtocolProgramEnding: return {noneText, noneText};
    }
    return {};
}

ErrorTexts protocolListTexts(ProtocolStatus::ProtocolListStatus_t status) {
    using namespace ProtocolStatus;
    switch (status) {
    case ProtocolListSuccess: return {noneText, noneText};
    case ProtocolListNameTaken:
        return {"Couldn't create protocol", "A protocol with the same name already exists.\nPlease select unique names for new protocols."};
    case ProtocolListNoSelection: return {"No protocol selected", {}};
    // Each fixed protocol file is named by its base name; "null" gives null.kryl.
    case ProtocolListStopFileFailed: return {"Failed to load stop protocols", missingFileAdvice("null")};
    case ProtocolListOffsetFileFailed: return {"Failed to load protocol for offset compensation", missingFileAdvice("vhold0")};
    case ProtocolListRestingFileFailed: return {"Failed to load protocol for resting potential", missingFileAdvice("ihold0")};
    case ProtocolListLastRunFileFailed:
        // The name holds a space, so the path ends in "last protocol.kryl".
        return {"Failed to load last executed protocol",
                "It is possible that the file " + programProtocolPath("last protocol") + " was not correctly saved during the last execution."};
    case ProtocolListPreviousRunFileMissing:
        // Here the path sits in the error text, and the advice only says the defaults load.
        return {"No file protocols from last Morvane execution " + programProtocolPath("last") + " found", "Loading default protocols."};
    case ProtocolListDefaultFileFailed: return {"Failed to load the file of deafult protocols", missingFileAdvice("default")};
    }
    // As in the other tables, an unlisted value gives two empty texts.
    return {};
}

} // namespace

// Each getter rebuilds the whole pair, so any path or address in it reflects the moment of the
// call.
QString commLibCode2error(dvkCommLib::ErrorCodes_t code) {
    return commLibTexts(code).error;
}

QString commLibCode2info(dvkCommLib::ErrorCodes_t code) {
    return commLibTexts(code).advice;
}

QString protocolManagerCode2error(ProtocolStatus::ProtocolApplicationStatus_t status) {
    return protocolManagerTexts(status).error;
}

QString protocolManagerCode2info(ProtocolStatus::ProtocolApplicationStatus_t status) {
    return protocolManagerTexts(status).advice;
}

QString protocolListCode2error(ProtocolStatus::ProtocolListStatus_t status) {
    return protocolListTexts(status).error;
}

QString protocolListCode2info(ProtocolStatus::ProtocolListStatus_t status) {
    return protocolListTexts(status).advice;
}

// Only the error is compared. Without advice the error gains a full stop ("Device not
// connected."); with advice a colon and a line break precede it ("Device ping failed:\nTry to
// unplug…").
QString errorBoxText(const QString& error, const QString& advice) {
    if (error == QLatin1String(noneText)) {
        return {};
    }
    return advice.isEmpty() ? error + "." : error + ":\n" + advice;
}
