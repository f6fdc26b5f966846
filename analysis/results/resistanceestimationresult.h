#ifndef RESISTANCEESTIMATIONRESULT_H
#define RESISTANCEESTIMATIONRESULT_H

// Resistance seen by the test pulse, in ohms: change of mean voltage over change of mean
// current between baseline and pulse.
typedef double ResistanceEstimationResult_t;

#endif
