#include "samplecodes.h"

#include <algorithm>

namespace {
constexpr int BlockSamples = 4096;
constexpr int MaxChannels = 16;

// The hot loop, in the widest vectors the processor offers. Not in sanitizer builds: their
// runtimes are not up yet when the loader picks the variant.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__) \
    && !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("avx2", "default")))
#endif
void codeValues(const double* in, const double* max, int n, int16_t* codes) {
    for (int i = 0; i < n; ++i) {
        codes[i] = sampleCode(in[i], max[i]);
    }
}
} // namespace

int recordBlockCapacity(int channels) {
    return channels > 0 ? BlockSamples - BlockSamples % channels : 0;
}

RecordedChannels::RecordedChannels(int currentChannels, int voltageChannels, double currentRangeMax,
                                   double voltageRangeMax)
    : currents(currentChannels), voltages(voltageChannels) {
    const int c = channels();
    if (c < 1 || c > MaxChannels) {
        return;
    }
    const std::size_t capacity = std::size_t(recordBlockCapacity(c));
    blockMax.resize(capacity);
    producerPlace.resize(capacity);
    for (std::size_t i = 0; i < capacity; ++i) {
        const int k = int(i % std::size_t(c));
        const std::size_t frameStart = i - std::size_t(k);
        blockMax[i] = k < voltages ? voltageRangeMax : currentRangeMax;
        // Recorded position k: a current channel first (producer place voltages + k), else a voltage.
        producerPlace[i] = uint16_t(frameStart + std::size_t(k < currents ? voltages + k : k - currents));
    }
}

void framesToCodes(const double* in, int frames, const RecordedChannels& layout, int16_t* out) {
    const int c = layout.channels();
    const int capacity = layout.blockCapacity();
    if (capacity == 0) {
        return;
    }
    const double* max = layout.blockMax.data();
    const uint16_t* place = layout.producerPlace.data();
    int16_t codes[BlockSamples];
    while (frames > 0) {
        const int n = std::min(frames * c, capacity);
        // In producer order first, one flat loop the compiler vectorises, then in file order.
        codeValues(in, max, n, codes);
        for (int i = 0; i < n; ++i) {
            out[i] = codes[place[i]];
        }
        in += n;
        out += n;
        frames -= n / c;
    }
}
