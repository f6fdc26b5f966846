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

#endif
