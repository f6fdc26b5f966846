#include "samplecodes.h"

namespace {
constexpr int BlockSamples = 4096;
}

int recordBlockCapacity(int channels) {
    return channels > 0 ? BlockSamples - BlockSamples % channels : 0;
}

void framesToCodes(const double* in, int frames, const RecordedChannels& layout, int16_t* out) {
    const int currents = layout.currentChannels;
    const int voltages = layout.voltageChannels;
    const int channels = currents + voltages;
    for (int f = 0; f < frames; ++f) {
        const double* frame = in + f * channels;
        int16_t* coded = out + f * channels;
        for (int i = 0; i < currents; ++i) {
            coded[i] = sampleCode(frame[voltages + i], layout.currentRangeMax);
        }
        for (int j = 0; j < voltages; ++j) {
            coded[currents + j] = sampleCode(frame[j], layout.voltageRangeMax);
        }
    }
}
