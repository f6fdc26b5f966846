#include "samplecodes.h"

#include <algorithm>
#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {
constexpr int BlockSamples = 4096;
constexpr int MaxChannels = 16;

// The exact rule for a whole block, in the widest vectors the processor offers. Not in
// sanitizer builds: their runtimes are not up yet when the loader picks the variant.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__) \
    && !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("avx2", "default")))
#endif
void quotientCodes(const double* in, const double* max, int n, int16_t* codes) {
    for (int i = 0; i < n; ++i) {
        codes[i] = sampleCode(in[i], max[i]);
    }
}

#if defined(__GNUC__) && defined(__x86_64__)
#define MORVANE_PRODUCT_CODES 1

// Codes of four products; sets bits `first` … `first` + 3 of `nearBits` for those near a boundary.
__attribute__((target("avx2"), always_inline)) inline __m128i fourCodes(const double* in, const double* scale,
                                                                          int first, int& nearBits) {
    const __m256d shift = _mm256_set1_pd(codebounds::RoundingShift);
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
    __m256d y = _mm256_mul_pd(_mm256_loadu_pd(in), _mm256_loadu_pd(scale));
    y = _mm256_and_pd(y, _mm256_cmp_pd(y, y, _CMP_ORD_Q)); // not a number: 0
    const __m256d whole = _mm256_sub_pd(_mm256_add_pd(y, shift), shift);
    const __m256d close = _mm256_cmp_pd(_mm256_and_pd(_mm256_sub_pd(y, whole), magnitude),
                                        _mm256_set1_pd(codebounds::Tolerance), _CMP_LE_OQ);
    const __m256d boundary = _mm256_cmp_pd(whole, _mm256_setzero_pd(), _CMP_NEQ_OQ);
    const __m256d within = _mm256_cmp_pd(_mm256_and_pd(y, magnitude), _mm256_set1_pd(codebounds::Limit), _CMP_LT_OQ);
    nearBits |= _mm256_movemask_pd(_mm256_and_pd(_mm256_and_pd(close, boundary), within)) << first;
    const __m256d clamped = _mm256_min_pd(_mm256_max_pd(y, _mm256_set1_pd(-32768.0)), _mm256_set1_pd(32767.0));
    return _mm256_cvttpd_epi32(clamped); // rounds toward zero
}

// Products instead of quotients, sixteen values a round; the few values near a boundary are
// redone with the exact rule at once.
__attribute__((target("avx2"))) void productCodes(const double* in, const double* max, const double* scale, int n,
                                                  int16_t* codes) {
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        int nearBits = 0;
        const __m128i a = fourCodes(in + i, scale + i, 0, nearBits);
        const __m128i b = fourCodes(in + i + 4, scale + i + 4, 4, nearBits);
        const __m128i c = fourCodes(in + i + 8, scale + i + 8, 8, nearBits);
        const __m128i d = fourCodes(in + i + 12, scale + i + 12, 12, nearBits);
        // Already within 16 bits: the saturating packs change nothing.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(codes + i), _mm_packs_epi32(a, b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(codes + i + 8), _mm_packs_epi32(c, d));
        while (nearBits != 0) {
            const int j = i + __builtin_ctz(unsigned(nearBits));
            codes[j] = sampleCode(in[j], max[j]);
            nearBits &= nearBits - 1;
        }
    }
    for (; i < n; ++i) {
        codes[i] = sampleCode(in[i], max[i]);
    }
}
#endif

// File order from producer order for frames of two or four channels: each frame, read as one
// word, rotates by its voltage channels (vector instructions, no table).
template <typename Word>
void rotateFrames(const int16_t* codes, int n, int voltages, int16_t* out) {
    constexpr int WordBits = 8 * int(sizeof(Word));
    const int by = 16 * voltages;
    for (int i = 0; i < n; i += int(sizeof(Word) / 2)) {
        Word w;
        std::memcpy(&w, codes + i, sizeof w);
        w = Word(w >> by | w << (WordBits - by));
        std::memcpy(out + i, &w, sizeof w);
    }
}

// Codes of n values in producer order, exactly as their quotients give them.
void valueCodes(const double* in, const double* max, const double* scale, bool scaled, int n, int16_t* codes) {
#ifdef MORVANE_PRODUCT_CODES
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (scaled && avx2) {
        productCodes(in, max, scale, n, codes);
        return;
    }
#else
    (void)scale;
    (void)scaled;
#endif
    quotientCodes(in, max, n, codes);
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
    const auto ordinary = [](double max) {
        return std::isnormal(max) && std::isnormal(32768.0 / max);
    };
    scaled = ordinary(currentRangeMax) && ordinary(voltageRangeMax);
    const std::size_t capacity = std::size_t(recordBlockCapacity(c));
    blockMax.resize(capacity);
    blockScale.resize(capacity);
    if (currents > 0 && voltages > 0) {
        producerPlace.resize(capacity);
    }
    for (std::size_t i = 0; i < capacity; ++i) {
        const int k = int(i % std::size_t(c));
        const std::size_t frameStart = i - std::size_t(k);
        blockMax[i] = k < voltages ? voltageRangeMax : currentRangeMax;
        blockScale[i] = 32768.0 / blockMax[i];
        if (!producerPlace.empty()) {
            // Recorded position k: a current channel first (producer place voltages + k), else a voltage.
            producerPlace[i] = uint16_t(frameStart + std::size_t(k < currents ? voltages + k : k - currents));
        }
    }
}

void framesToCodes(const double* in, int frames, const RecordedChannels& layout, int16_t* out) {
    const int c = layout.channels();
    const int capacity = layout.blockCapacity();
    if (capacity == 0) {
        return;
    }
    const double* max = layout.blockMax.data();
    const double* scale = layout.blockScale.data();
    const uint16_t* place = layout.producerPlace.data();
    const bool reorder = !layout.producerPlace.empty();
    int16_t codes[BlockSamples];
    while (frames > 0) {
        const int n = std::min(frames * c, capacity);
        if (!reorder) {
            valueCodes(in, max, scale, layout.scaled, n, out);
        } else {
            // In producer order first, one flat loop in vectors, then in file order.
            valueCodes(in, max, scale, layout.scaled, n, codes);
            if (c == 2) {
                rotateFrames<uint32_t>(codes, n, layout.voltages, out);
            } else if (c == 4) {
                rotateFrames<uint64_t>(codes, n, layout.voltages, out);
            } else {
                for (int i = 0; i < n; ++i) {
                    out[i] = codes[place[i]];
                }
            }
        }
        in += n;
        out += n;
        frames -= n / c;
    }
}
