#ifndef DVKCOMMLIB_LIBRARYLINES_H
#define DVKCOMMLIB_LIBRARYLINES_H

// The library's own lines (a failed read, a missing USB backend). A program with a log of its
// own gives them to it, so that no thread of the library waits on a standard stream that nobody
// reads; without one they go to the stream each names.

#include <iosfwd>
#include <string>

namespace dvkCommLib {

// Takes one line, without its line end; any thread may call it.
using LineSink = void (*)(const std::string& line);

// Set once at start, before the library's threads run; nullptr gives the lines back to the streams.
void setLineSink(LineSink sink);
// One line to the sink, or with a line end to `stream` when none is set.
void sayLine(const std::string& line, std::ostream& stream);

} // namespace dvkCommLib

#endif
