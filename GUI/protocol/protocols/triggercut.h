#ifndef TRIGGERCUT_H
#define TRIGGERCUT_H

#include "protocolcursorlists.h"

// Whether a pushed trigger list (terminator counted) needs more slots than the device has.
bool tooManyTriggers(int pushedEntries, int maxTriggers);

// New copies of the trigger entries a device with maxTriggers slots can output: all of them
// when they fit; otherwise the first maxTriggers - 1 edges and the closing terminator, or the
// terminator alone when maxTriggers is 1 or less.
TriggerCursors cutTriggerCursors(const TriggerCursors& pushed, int maxTriggers);

#endif
