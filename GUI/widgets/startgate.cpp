/*
 * Holds the cause in one file-level string; an empty string means the gate is open.
 */
#include "startgate.h"

namespace startgate {

namespace {
QString cause;
} // namespace

void close(const QString& why) {
    cause = why;
}

void open() {
    cause.clear();
}

QString closedBy() {
    return cause;
}

} // namespace startgate
