#ifndef STARTGATE_H
#define STARTGATE_H

#include <QString>

// Once the program ends from outside (a signal, the desktop session's end, the display gone),
// nothing starts: no protocol and no recording. The ending closes the gate before it answers
// the open boxes, so a caller that goes on after its box was answered finds it closed. Where
// starts go through asks it. Process-wide; GUI thread only.
namespace startgate {

// From now on nothing starts; `why` names what ends the program ("SIGTERM").
void close(const QString& why);
// Starts go through again: the ending that closed it is gone.
void open();
// What closed it; empty while starts go through.
QString closedBy();

} // namespace startgate

#endif
