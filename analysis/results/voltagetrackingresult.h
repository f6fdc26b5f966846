#ifndef VOLTAGETRACKINGRESULT_H
#define VOLTAGETRACKINGRESULT_H

// Change of control current, in picoamperes, asked for after one window to bring the membrane
// voltage to the tracked voltage.
typedef double VoltageTrackingResult_t;

#endif
