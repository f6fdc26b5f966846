#ifndef KRYLTYPES_H
#define KRYLTYPES_H

// Kind of one protocol file line, decided by its text alone.
enum KrylTypeLine_t : int {
    KrylProcessingInstruction = 0,
    KrylOpeningTag = 1,
    KrylValue = 2,
    KrylClosingTag = 3
};

// Outcome of a protocol file operation; always passed by reference.
enum KrylStatus_t : int {
    KrylOk = 0,
    KrylValuesWritten = 1,
    KrylTagFound = 2,
    KrylLineToCopy = 3,
    KrylParentEnded = 4,
    KrylSectionFound = 5,
    KrylSectionNotFound = 6,
    KrylSectionRemoved = 7,
    KrylCopyDone = 8,
    KrylEndOfFile = 9,
    KrylFormatError = 10
};

// The depth of a protocol item's own keys in a protocol file.
constexpr int KrylItemKeyDepth = 4;

// Marks a read as failed on a format error, for readers that stop at the first fault.
inline bool krylFormatFailed(KrylStatus_t& status) {
    status = KrylFormatError;
    return false;
}

// Why a file that exists was not taken as a protocol document (the manager then reports
// KrylFormatError as its load status).
enum KrylLoadFault_t : int {
    KrylLoadAccepted = 0,
    KrylLoadUnreadable = 1,     // the file could not be opened
    KrylLoadTooLarge = 2,       // larger than any protocol file; not read
    KrylLoadNotText = 3,        // not UTF-8 text: NUL or other control bytes, invalid sequences
    KrylLoadBrokenNesting = 4,  // a closing tag that closes nothing open, a section never closed, or a
                                // section no deeper than the one holding it
    KrylLoadTooDeep = 5,        // sections nested far deeper than protocols are
    KrylLoadNoProtocolList = 6  // neither protocol list at the top level (an empty file included)
};

#endif
