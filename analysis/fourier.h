#ifndef FOURIER_H
#define FOURIER_H

#include <QVector>

#include <complex>

// In-place forward discrete Fourier transform without normalisation,
// X[k] = sum of x[n] e^(-2 pi i k n / N), for N a power of two (radix 2, decimation in
// frequency, then the bit-reversal permutation). Other lengths are left as they are.
void fourierTransform(QVector<std::complex<double>>& x);

#endif
