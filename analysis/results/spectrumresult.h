#ifndef SPECTRUMRESULT_H
#define SPECTRUMRESULT_H

#include <QString>
#include <QVector>

// Averaged power spectral densities of the selected voltage and current channel. The three
// vectors have one entry per bin; entry 0 (0 Hz) of each spectrum is 0. Spectra are in the
// squared range unit per hertz; unit texts are the prefix text then the unit (" V" when the
// range has no prefix).
struct SpectrumResult_t {
    QVector<double> frequencies;     // hertz
    QVector<double> voltageSpectrum;
    QVector<double> currentSpectrum;
    QString currentUnitText;
    QString voltageUnitText;
};

#endif
