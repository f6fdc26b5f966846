#include "displayloss.h"

#include <cstdlib>

namespace displayloss {

namespace {
std::function<void()> current;
bool seen = false;

void runHandler() {
    if (current) {
        current();
    }
}
} // namespace

void setHandler(const std::function<void()>& handler) {
    current = handler;
}

bool says(QtMsgType type, const QString& message) {
    return type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke"));
}

void lost() {
    // What the handler does may make Qt say it again.
    if (seen) {
        return;
    }
    seen = true;
    // Registered last, it runs first: before any static object of the program or of Qt goes.
    std::atexit(runHandler);
}

} // namespace displayloss
