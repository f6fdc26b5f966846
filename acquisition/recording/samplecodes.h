#ifndef SAMPLECODES_H
#define SAMPLECODES_H

#include <cstdint>
#include <vector>

// Samples of the producer's frames as the 16-bit codes of a recording. A producer frame holds
// the voltage channels first, then the current channels; a recorded frame holds the current
// channels first, then the voltage channels.

// Largest number of whole frames of `channels` samples in a block of 4096 samples.
int recordBlockCapacity(int channels);

// trunc(clamp(value / rangeMax × 32768)) within −32768 … 32767; a value that is not a number
// gives 0. Written without branches, so that a block converts in vector instructions.
inline int16_t sampleCode(double value, double rangeMax) {
    double x = value / rangeMax * 32768.0;
    x = x == x ? x : 0.0;
    x = x < -32768.0 ? -32768.0 : x;
    x = x > 32767.0 ? 32767.0 : x;
    return int16_t(int32_t(x)); // the conversion rounds toward zero
}

// The channels of a recording and their ranges, with the tables of one block worked out once.
class RecordedChannels {
public:
    RecordedChannels() = default;
    RecordedChannels(int currentChannels, int voltageChannels, double currentRangeMax, double voltageRangeMax);

    int channels() const { return currents + voltages; }
    int blockCapacity() const { return int(blockMax.size()); }

private:
    friend void framesToCodes(const double* in, int frames, const RecordedChannels& layout, int16_t* out);

    int currents = 0;
    int voltages = 0;
    // The range maximum of each value of a block, in producer order.
    std::vector<double> blockMax;
    // For each value of a recorded block, its place in the producer's block.
    std::vector<uint16_t> producerPlace;
};

// Converts `frames` producer frames from `in` into `out` (frames × channels codes, file order).
void framesToCodes(const double* in, int frames, const RecordedChannels& layout, int16_t* out);

#endif
