#ifndef TIMEAXISPREFIX_H
#define TIMEAXISPREFIX_H

// The SI prefix that shows an x width of `width` seconds as a value in [1, 1000) where the
// prefix table allows it.
struct TimeAxisPrefix {
    double value;
    int prefix;

    static TimeAxisPrefix forWidth(double width);
    // Label factor that turns seconds into the units of `prefix`.
    static double labelFactor(int prefix);
};

#endif
