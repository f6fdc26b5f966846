#ifndef SPECTRUMRESULT_H
#define SPECTRUMRESULT_H

#include <string>
#include <vector>

// Averaged power spectral densities of the selected voltage and current channel. The three
// vectors have one entry per bin; entry 0 (0 Hz) of each spectrum is 0. Spectra are in the
// squared range unit per hertz; unit texts are UTF-8, the prefix text then the unit (" V" when
// the range has no prefix).
struct SpectrumResult_t {
    std::vector<double> frequencies;     // hertz
    std::vector<double> voltageSpectrum;
    std::vector<double> currentSpectrum;
    std::string currentUnitText;
    std::string voltageUnitText;
};

#endif
