#ifndef PROTOCOLSTATUS_H
#define PROTOCOLSTATUS_H

// Results of the protocol manager and the protocol lists, whose error texts and boxes live
// with the widgets. ProtocolManager and ProtocolList take them over as their own:
//   using ProtocolApplicationStatus_t = ProtocolStatus::ProtocolApplicationStatus_t;
//   using ProtocolListStatus_t = ProtocolStatus::ProtocolListStatus_t;
namespace ProtocolStatus {

// Result of starting a protocol; 1 to 9 are the results of interpreting its items.
enum ProtocolApplicationStatus_t : int {
    ProtocolStarted = 0,
    ProtocolSequenceMissingItems = 1,
    ProtocolSequencesOverlapped = 2,
    ProtocolItemsAfterInfiniteSequence = 3,
    ProtocolTooManyItems = 4,
    ProtocolNoItems = 5,
    ProtocolStimulusTooHigh = 6,
    ProtocolStimulusTooLow = 7,
    ProtocolItemTooShort = 8,
    ProtocolNotProcessed = 9,
    ProtocolInhibited = 10,
    // The device refused a call of the start; its own error box has been shown already.
    ProtocolDeviceRefused = 11,
    // The program is ending: nothing starts, and no box says so (startgate.h).
    ProtocolProgramEnding = 12
};

// Result of a protocol-list action or of loading one of the program's protocol files.
enum ProtocolListStatus_t : int {
    ProtocolListSuccess = 0,
    ProtocolListNameTaken = 1,
    ProtocolListNoSelection = 2,
    ProtocolListStopFileFailed = 3,           // "null"
    ProtocolListOffsetFileFailed = 4,         // "vhold0"
    ProtocolListRestingFileFailed = 5,        // "ihold0"
    ProtocolListLastRunFileFailed = 6,        // "last protocol"
    ProtocolListPreviousRunFileMissing = 7,   // "last"
    ProtocolListDefaultFileFailed = 8         // "default"
};

} // namespace ProtocolStatus

#endif
