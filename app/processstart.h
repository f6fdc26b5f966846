#ifndef PROCESSSTART_H
#define PROCESSSTART_H

// What the process is made sure of before anything else of the program runs, so that nothing
// outside the program's one ending ends or stops it, and none of its files is mistaken for
// standard output or error.
namespace processstart {

// Descriptors 0, 1 and 2 that were not open at start are opened on the null device: otherwise
// the next files the program opens (its settings lock, the X connection) take their numbers,
// and its log and anything written to standard error would go into them.
void openMissingStandardDescriptors();

// Ignored for the whole run, each turning what would end or stop the program into a failed call
// it copes with: SIGPIPE (a reader of standard output gone: the write fails with EPIPE),
// SIGXFSZ (a file-size limit reached: the recording's write fails with EFBIG, as on a full disk)
// and SIGTTOU (a background job writing to a terminal set to stop it: the line is written).
void ignoreSignalsFromOutside();

// Both, first thing at start.
void prepare();

} // namespace processstart

#endif
