#ifndef DVKCOMMLIB_MULTICHANNELDECODING_H
#define DVKCOMMLIB_MULTICHANNELDECODING_H

#include <cstdint>

namespace dvkCommLib {

// The multi-channel boards pair each channel's voltage and current code on the
// wire (V0 I0 V1 I1 ...), while a decoded time point holds every voltage, then
// every current (V0 V1 ... I0 I1 ...). `codes` is a ring of `mask` + 1 words,
// read from word `first` on. `sample` converts and filters one code and closes
// a frame:
//   double voltage(uint16_t channel, uint16_t code);
//   double current(uint16_t channel, uint16_t code);
//   void endFrame();
// Codes are handed over in wire order, so whatever advances per code (the
// dither position) follows the wire. Writes frames * 2 * channels values.
template <class Sample>
inline void decodeChannelPairedFrames(const uint16_t* codes, uint32_t mask, uint32_t first, uint32_t frames,
                                      uint16_t channels, double* out, Sample& sample) {
    uint32_t in = first;
    for (uint32_t f = 0; f < frames; f++) {
        for (uint16_t k = 0; k < channels; k++) {
            out[k] = sample.voltage(k, codes[in & mask]);
            out[channels + k] = sample.current(k, codes[(in + 1) & mask]);
            in += 2;
        }
        sample.endFrame();
        out += 2u * channels;
    }
}

} // namespace dvkCommLib

#endif
