#ifndef CURSORDEVICELIMITS_H
#define CURSORDEVICELIMITS_H

// What a protocol cursor reads of the connected model: the time step and the trigger outputs.

namespace dvkCommLib {
class CommLib;
}

// The model's protocol time step in milliseconds; 0 when no device answers.
double protocolTimeStepMs(dvkCommLib::CommLib* lib);

// Decimals that show a time on the grid of `stepMs`: the fewest of 0, 1 and 2 that make the
// step a whole number of at least 1 (within 0.05), and 3 when none does.
int timeStepDecimals(double stepMs);

// The model's number of digital trigger outputs; 0 when no device answers.
int outputTriggersCount(dvkCommLib::CommLib* lib);

#endif
