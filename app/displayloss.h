#ifndef DISPLAYLOSS_H
#define DISPLAYLOSS_H

#include <QString>
#include <QtGlobal>

#include <functional>

// The display going away under the program (a logout, a shutdown, its X server ended). Qt's X11
// platform then logs "The X11 connection broke ..." on the GUI thread, from its event loop, and
// calls exit(1) as soon as the log returns; from then on a window made or an event loop run ends
// the process too, while destroying windows is safe. The log hands that warning here, and the one
// handler set here runs once in that exit, on the GUI thread, before anything is torn down: out of
// the log, whose own messages Qt would send past it, and with the loop it came from never run
// again.
namespace displayloss {

void setHandler(const std::function<void()>& handler);
// Whether a message of the log is that warning.
bool says(QtMsgType type, const QString& message);
// The handler runs as the process ends, the first time only; GUI thread.
void lost();

} // namespace displayloss

#endif
