#ifndef SAMPLECODES_H
#define SAMPLECODES_H

#include <cmath>
#include <cstdint>
#include <vector>

// Samples of the producer's frames as the 16-bit codes of a recording. A producer frame holds
// the voltage channels first, then the current channels; a recorded frame holds the current
// channels first, then the voltage channels.

// Largest number of whole frames of `channels` samples in a block of 4096 samples.
int recordBlockCapacity(int channels);

// trunc(clamp(x)) within −32768 … 32767 for a value already in codes; not a number gives 0.
// Written without branches, so that a block converts in vector instructions.
inline int16_t scaledCode(double x) {
    x = x == x ? x : 0.0;
    x = x < -32768.0 ? -32768.0 : x;
    x = x > 32767.0 ? 32767.0 : x;
    return int16_t(int32_t(x)); // the conversion rounds toward zero
}

// The code of a sample: trunc(clamp(value / rangeMax × 32768)).
inline int16_t sampleCode(double value, double rangeMax) {
    return scaledCode(value / rangeMax * 32768.0);
}

// The product value × (32768 / rangeMax) is within a few units in the last place of the exact
// quotient, so both give the same code unless a whole number other than 0 (where the truncation
// or the clamp changes code) lies that close to the product. Beyond ±32769 there is none.
namespace codebounds {
constexpr double RoundingShift = 6755399441055744.0; // 1.5 × 2^52: adding it rounds to a whole number
constexpr double Tolerance = 1.0 / 1073741824.0;     // 2^-30; the two differ by less than 2^-35 here
constexpr double Limit = 32769.0;
} // namespace codebounds

inline bool nearCodeBoundary(double product) {
    const double whole = (product + codebounds::RoundingShift) - codebounds::RoundingShift;
    return std::fabs(product - whole) <= codebounds::Tolerance && whole != 0.0 && std::fabs(product) < codebounds::Limit;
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
    // The range maximum of each value of a block, in producer order, and 32768 / maximum.
    std::vector<double> blockMax;
    std::vector<double> blockScale;
    // Both maxima are ordinary numbers whose scale is one too: products stand for quotients.
    bool scaled = false;
    // For each value of a recorded block, its place in the producer's block (none when the
    // orders agree: only currents or only voltages).
    std::vector<uint16_t> producerPlace;
};

// Converts `frames` producer frames from `in` into `out` (frames × channels codes, file order),
// each code exactly sampleCode() of its value and range maximum.
void framesToCodes(const double* in, int frames, const RecordedChannels& layout, int16_t* out);

#endif
