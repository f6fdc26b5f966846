#ifndef SAMPLECODES_H
#define SAMPLECODES_H

#include <cstdint>

// Samples of the producer's frames as the 16-bit codes of a recording. A producer frame holds
// the voltage channels first, then the current channels; a recorded frame holds the current
// channels first, then the voltage channels.

// Largest number of whole frames of `channels` samples in a block of 4096 samples.
int recordBlockCapacity(int channels);

// trunc(clamp(value / rangeMax × 32768)) within −32768 … 32767; a value that is not a number
// gives 0.
inline int16_t sampleCode(double value, double rangeMax) {
    const double x = value / rangeMax * 32768.0;
    if (x >= 32767.0) {
        return 32767;
    }
    if (x <= -32768.0) {
        return -32768;
    }
    return x == x ? int16_t(x) : int16_t(0); // the cast rounds toward zero
}

struct RecordedChannels {
    int currentChannels = 0;
    int voltageChannels = 0;
    double currentRangeMax = 1.0;
    double voltageRangeMax = 1.0;

    int channels() const { return currentChannels + voltageChannels; }
};

// Converts `frames` producer frames from `in` into `out` (frames × channels codes, file order).
void framesToCodes(const double* in, int frames, const RecordedChannels& layout, int16_t* out);

#endif
