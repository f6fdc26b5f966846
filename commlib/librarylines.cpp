/*
 * Sends each library line to an installed sink, or else to the stream the caller names. The sink
 * pointer is atomic, so a line from any thread reads it consistently.
 */
#include "librarylines.h"

#include <atomic>
#include <ostream>

namespace dvkCommLib {

namespace {
std::atomic<LineSink> currentSink{nullptr};
} // namespace

void setLineSink(LineSink sink) {
    currentSink.store(sink);
}

void sayLine(const std::string& line, std::ostream& stream) {
    // The pointer is loaded once, so the sink tested is the sink called.
    if (LineSink sink = currentSink.load()) {
        sink(line);
        return;
    }
    stream << line << std::endl;
}

} // namespace dvkCommLib
