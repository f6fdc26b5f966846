/*
 * Radix-2 in-place transform. Halving butterfly stages combine the upper and lower halves of each
 * block and multiply the differences by twiddle factors. This leaves the output in bit-reversed
 * order, which the final loop undoes with reversedBits.
 */
#include "fourier.h"

#include <cmath>
#include <utility>

namespace {

bool isPowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

uint32_t reversedBits(uint32_t a) {
    a = ((a >> 1) & 0x55555555u) | ((a & 0x55555555u) << 1);
    a = ((a >> 2) & 0x33333333u) | ((a & 0x33333333u) << 2);
    a = ((a >> 4) & 0x0F0F0F0Fu) | ((a & 0x0F0F0F0Fu) << 4);
    a = ((a >> 8) & 0x00FF00FFu) | ((a & 0x00FF00FFu) << 8);
    return (a >> 16) | (a << 16);
}

} // namespace

void fourierTransform(QVector<std::complex<double>>& x) {
    const int n = x.size();
    if (n < 2 || !isPowerOfTwo(n)) {
        return;
    }
    std::complex<double>* data = x.data();
    const double pi = std::acos(-1.0);
    // Stages run over block sizes n, n/2 and so on down to 2; for n = 8 that is 8, 4, 2.
    for (int step = n; step > 1; step /= 2) {
        const int half = step / 2;
        // Each stage's twiddles taken exactly; a running product would drift on long transforms.
        const double angle = -2.0 * pi / step;
        for (int l = 0; l < half; l++) {
            const std::complex<double> t = std::polar(1.0, angle * l);
            for (int a = l; a < n; a += step) {
                const int b = a + half;
                const std::complex<double> d = data[a] - data[b];
                data[a] += data[b];
                data[b] = d * t;
            }
        }
    }
    int bits = 0;
    while ((1 << bits) < n) {
        bits++;
    }
    for (uint32_t a = 0; a < static_cast<uint32_t>(n); a++) {
        const uint32_t b = reversedBits(a) >> (32 - bits);
        // Swapping only when b > a moves each pair once: for n = 8, a = 1 gives b = 4, and index 4
        // later finds b = 1 and is skipped.
        if (b > a) {
            std::swap(data[a], data[b]);
        }
    }
}
