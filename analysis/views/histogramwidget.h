#ifndef HISTOGRAMWIDGET_H
#define HISTOGRAMWIDGET_H

#include "analysiswidget.h"
#include "fithandoff.h"
#include "gaussianfitmodel.h"
#include "histogramresult.h"

#include <QColor>
#include <QVector>

#include <functional>
#include <memory>

class AnalysisPlot;
class Curve;
class GaussianDataFitter;
class HistogramCurve;

// Amplitude histograms of the selected current channel (above) and voltage channel (below),
// with Gaussian fits drawn over them, their formulas, fitted values and lab-book notes.
class HistogramWidget : public AnalysisWidget {
    Q_OBJECT

public:
    // Gives a copy of the analysis's latest result, taken under its result lock.
    using ResultSource = std::function<HistogramResult_t()>;

    explicit HistogramWidget(unsigned int channels, QWidget* parent = nullptr);
    // Waits for running fits (the fitters do) before anything they report to goes.
    ~HistogramWidget() override;

    void setResultSource(ResultSource source);
    // Draws both histograms anew and removes every fit of the previous result.
    void showResult(const HistogramResult_t& result);
    // Detaches and deletes every fit curve; the next fit takes the first colour again.
    void clearFitCurves();

    QString getCsvData() override;

public slots:
    void onCurrentFitted(GaussianFitModel model);
    void onVoltageFitted(GaussianFitModel model);
    void onStoreEstimationToLabbook() override;
    void onLinearFit() override;
    void onBoltzmannSigmoidFit() override;
    void onGaussianFit() override;
    // The analysis's notice of a new result, which the view pulls from the result source.
    void onResult();

private:
    // The current and the voltage half differ only in these.
    struct Half {
        AnalysisPlot* plot;
        HistogramCurve* histogram;
        GaussianDataFitter* fitter;
        FitHandoff<GaussianFitModel>* handoff;
        int prefix;
        // Started and its result not yet shown: the fitter's data must stay as they are.
        bool fitRunning;
        const char* unit;
        const char* kind;
        const char* fitName;
    };

    void drawHalf(Half& half, int bins, double minimum, double width, const std::vector<int>& counts,
                  const std::string& unitText, int prefix);
    void showFit(Half& half, const GaussianFitModel& model);

    ResultSource resultSource;
    std::unique_ptr<FitHandoff<GaussianFitModel>> currentHandoff;
    std::unique_ptr<FitHandoff<GaussianFitModel>> voltageHandoff;
    Half current;
    Half voltage;
    int fitCounter = 0;
    QVector<Curve*> fitCurves;
    QVector<QColor> fitColors;
    // Channel index selected when the shown result arrived.
    int resultChannel = 0;
};

#endif
