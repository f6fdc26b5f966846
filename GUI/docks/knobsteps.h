#ifndef KNOBSTEPS_H
#define KNOBSTEPS_H

// Arithmetic of the stepped knobs, kept apart from the widgets.

// The knob position nearest to value on the grid min + n * step (halves go up), clamped to
// min..max. A step that is not a positive finite number leaves the value unsnapped.
double alignedKnobValue(double value, double min, double max, double step);

// The number of steps of a step over min..max, rounded; 0 when the step gives none.
unsigned int knobTotalSteps(double min, double max, double step);

// Digits after the point a read-out needs to show values of a step: 0 to 3.
int stepDecimalDigits(double step);

#endif
