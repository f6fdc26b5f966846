#ifndef IVGRAPHWIDGET_H
#define IVGRAPHWIDGET_H

#include "analysiswidget.h"
#include "boltzmannsigmoidfitmodel.h"
#include "fithandoff.h"
#include "ivgraphresult.h"
#include "linearfitmodel.h"

#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class AnalysisPlot;
class BoltzmannSigmoidDataFitter;
class Curve;
class DataFitter;
class IFitModel;
class LinearDataFitter;
class QTimer;
class QwtPlotLegendItem;

// Current against voltage, one series per protocol run, replacing the last run or beside the
// earlier ones; a data table of the points, and a line or a Boltzmann sigmoid fitted to the
// last series.
class IvGraphWidget : public AnalysisWidget {
    Q_OBJECT

public:
    // Gives a copy of the analysis's points of the run, taken under its result lock.
    using ResultSource = std::function<IvGraphResult_t()>;

    explicit IvGraphWidget(unsigned int channels, QWidget* parent = nullptr);
    // Waits for running fits (the fitters do) before anything they report to goes.
    ~IvGraphWidget() override;

    void setResultSource(ResultSource source);
    // How the analysis takes the current of a window; its currentIndexChanged(int) goes to the
    // analysis's mode. Nothing is sent at start: entry 0 is the analysis's own first mode.
    QComboBox* currentValueBox() const;

    // Detaches and deletes every curve, data series and fit curves alike.
    void clearCurves();
    // The data series with the highest index, 0 when there is none.
    int lastDataCurve() const;

    QString getCsvData() override;

public slots:
    void onFitted(LinearFitModel model);
    void onFitted(BoltzmannSigmoidFitModel model);
    void onStoreEstimationToLabbook() override;
    void onLinearFit() override;
    void onBoltzmannSigmoidFit() override;
    void onGaussianFit() override;
    // The analysis's notice of new points: shows the dock and arms the update timer.
    void onResult();
    // Takes the analysis's newest points into the last series and the data table.
    void onUpdatePlot();
    // As the base's, and a run that starts opens a new series at its first update.
    void onAnalyzing(bool flag);

private:
    void openSeries(const IvGraphResult_t& result);
    void writeTableRows(const Curve* series);
    template <typename Model>
    void startFit(DataFitter* fitter, FitHandoff<Model>& handoff, bool& fitRunning);
    QString lastSeriesTitle() const;
    // A fit of the last series: its fitter, its menu entry, the suffix of its name after the
    // series' and the points its curve is drawn with.
    struct FitKind {
        DataFitter* fitter;
        QAction* action;
        QString suffix;
        int points;
    };
    // Shows a fit's answer on the last series: its curve, its text, formula and values. It is
    // not offered again until the next series.
    void showFit(const IFitModel& model, const FitKind& kind, const QString& text, const QStringList& parameterNames,
                 const QVector<double>& values);
    // A fit curve in the colour of the last series.
    void addFitCurve(const QString& title, const QVector<double>& x, const QVector<double>& y);

    ResultSource resultSource;
    QComboBox* currentValueCombo;
    QComboBox* newDataCombo;
    bool newSeries = false;
    AnalysisPlot* plot;
    QVector<Curve*> curves;
    QVector<bool> dataSeries;
    QwtPlotLegendItem* legend;
    QTimer* replotTimer;
    double voltageScale = 1.0;
    double currentScale = 1.0;
    LinearDataFitter* linearFitter;
    BoltzmannSigmoidDataFitter* boltzmannFitter;
    std::unique_ptr<FitHandoff<LinearFitModel>> linearHandoff;
    std::unique_ptr<FitHandoff<BoltzmannSigmoidFitModel>> boltzmannHandoff;
    // Started and its result not yet shown: the fitter's data must stay as they are.
    bool linearFitRunning = false;
    bool boltzmannFitRunning = false;
    // Channel index selected when the shown points arrived.
    int resultChannel = 0;
};

#endif
