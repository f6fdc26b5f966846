#ifndef SPECTRUMWIDGET_H
#define SPECTRUMWIDGET_H

#include "analysiswidget.h"
#include "spectrumresult.h"

#include <functional>

class AnalysisPlot;
class Curve;

// Noise spectra: the current spectrum above the voltage spectrum, over frequency.
class SpectrumWidget : public AnalysisWidget {
    Q_OBJECT

public:
    // Gives a copy of the analysis's latest result, taken under its result lock.
    using ResultSource = std::function<SpectrumResult_t()>;

    explicit SpectrumWidget(unsigned int channels, QWidget* parent = nullptr);
    ~SpectrumWidget() override;

    void setResultSource(ResultSource source);
    // Draws a result: replaces both curves and both y units.
    void showResult(const SpectrumResult_t& result);

    QString getCsvData() override;

public slots:
    void onStoreEstimationToLabbook() override;
    void onLinearFit() override;
    void onBoltzmannSigmoidFit() override;
    void onGaussianFit() override;
    // The analysis's notice of a new result, which the view pulls from the result source.
    void onResult();

private:
    ResultSource resultSource;
    AnalysisPlot* currentPlot;
    AnalysisPlot* voltagePlot;
    Curve* currentCurve;
    Curve* voltageCurve;
    // Channel index selected when the shown result arrived.
    int resultChannel = 0;
};

#endif
