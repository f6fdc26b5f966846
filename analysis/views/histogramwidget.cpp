/*
 * Shows two amplitude histograms, current above voltage, and fits a Gaussian to each on request.
 * showResult redraws both halves and drops every earlier fit. onGaussianFit settles each half's
 * handoff, gives its fitter the bars and starts it. Each answer returns through that half's
 * FitHandoff on this widget's thread to showFit, which draws the curve, emits the lab-book text
 * and adds the formula and the table rows. A new fit starts only after both halves' fitRunning
 * flags have been cleared by their answers.
 */
#include "histogramwidget.h"

#include "analysisplot.h"
#include "copyabletable.h"
#include "curve.h"
#include "fitdisplay.h"
#include "fittexts.h"
#include "gaussiandatafitter.h"
#include "histogramcurve.h"
#include "measurement.h"

#include <QAction>
#include <QComboBox>
#include <QSplitter>
#include <QTextStream>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const CurveType_t fitCurveType = 0;
// Number of points evaluateLinearly produces for each drawn Gaussian curve.
const int fitPoints = 200;
// Two fits per result share a colour; a fit past the last colour starts again at the first.
const char* const fitColorNames[] = {"Red", "Red", "LightSalmon", "LightSalmon", "SteelBlue", "SteelBlue",
                                     "Yellow", "Yellow", "Fuchsia", "Fuchsia", "PaleGreen", "PaleGreen",
                                     "PaleTurquoise", "PaleTurquoise", "Cornsilk", "Cornsilk", "HotPink",
                                     "HotPink", "Peru", "Peru", "Maroon", "Maroon"};

// The x value is the middle of the bar's interval and the y value is its count: a bar from 2 to 4
// holding 7 samples gives (3, 7).
QPointF barCentre(const QwtIntervalSample& bar) {
    return QPointF((bar.interval.minValue() + bar.interval.maxValue()) * 0.5, bar.value);
}

} // namespace

HistogramWidget::HistogramWidget(unsigned int channels, QWidget* parent) :
    AnalysisWidget(parent) {
    analysisTitle = QStringLiteral("Histogram");
    setWindowTitle(analysisTitle);
    setMinimumSize(320, 240);

    // The fields follow Half's order. The handoff stays null until it is set after the handoffs
    // exist, and the prefix is plain until the first result brings the histogram's own.
    current = {new AnalysisPlot(nullptr, QString(), QString()), new HistogramCurve, new GaussianDataFitter, nullptr,
               dvkCommLib::UnitPfxNone, false, "A", "current", "I gauss"};
    voltage = {new AnalysisPlot(nullptr, QString(), QString()), new HistogramCurve, new GaussianDataFitter, nullptr,
               dvkCommLib::UnitPfxNone, false, "V", "voltage", "V gauss"};
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->setChildrenCollapsible(true);
    splitter->addWidget(current.plot);
    splitter->addWidget(voltage.plot);
    mainLayout->addWidget(splitter);

    toolBar->show();
    channelAction->setVisible(channels > 1);
    // The Gaussian fit is the only fit offered here; the linear and Boltzmann entries are hidden
    // below, and their slots are empty.
    for (QAction* action : {exportAction, exportSeparator, gaussianFitAction, viewFormulaeAction, viewFitValuesAction,
                            fitSeparator}) {
        action->setVisible(true);
    }
    for (QAction* action : {viewDataAction, labbookAction, linearFitAction, boltzmannFitAction}) {
        action->setVisible(false);
    }
    addChannels(channels);

    for (Half* half : {&current, &voltage}) {
        half->histogram->attach(half->plot);
        half->plot->setYUnit(QStringLiteral("samples"));
    }
    // The 22 names become 22 colours, each one repeated so that a run's current and voltage fits
    // match.
    for (const char* name : fitColorNames) {
        fitColors.append(QColor(QString::fromLatin1(name)));
    }
    // The handoffs need the fitters already built, because each connects its fitter's fitted
    // signal to this widget. Their raw pointers go into the halves, so onGaussianFit and showFit
    // reach each one through its Half.
    currentHandoff = std::make_unique<FitHandoff<GaussianFitModel>>(
        current.fitter, this, [this](GaussianFitModel model) { onCurrentFitted(model); });
    voltageHandoff = std::make_unique<FitHandoff<GaussianFitModel>>(
        voltage.fitter, this, [this](GaussianFitModel model) { onVoltageFitted(model); });
    current.handoff = currentHandoff.get();
    voltage.handoff = voltageHandoff.get();
}

HistogramWidget::~HistogramWidget() {
    // settle waits for the fitter's thread before the fitter is deleted, so no run still reads the
    // histogram data that is deleted next.
    for (Half* half : {&current, &voltage}) {
        half->handoff->settle();
        delete half->fitter;
        half->histogram->detach();
        delete half->histogram;
    }
    clearFitCurves();
    clearFormulae();
}

void HistogramWidget::setResultSource(ResultSource source) {
    resultSource = std::move(source);
}

void HistogramWidget::onResult() {
    if (resultSource) {
        showResult(resultSource());
    }
}

void HistogramWidget::showResult(const HistogramResult_t& result) {
    gaussianFitAction->setEnabled(true);
    // currentIndex is -1 when the combo holds no entry; channel 0 is then recorded.
    resultChannel = channelCombo->currentIndex() < 0 ? 0 : channelCombo->currentIndex();
    drawHalf(current, result.bins, result.currentMinimum, result.currentBinWidth, result.currentCounts,
             result.currentUnitText, result.currentPrefix);
    drawHalf(voltage, result.bins, result.voltageMinimum, result.voltageBinWidth, result.voltageCounts,
             result.voltageUnitText, result.voltagePrefix);
    // This also resets fitCounter, so the first fit of the new result is red again.
    clearFitCurves();
    clearFormulae();
    current.plot->replot();
    voltage.plot->replot();
    showOnFirstResult();
}

void HistogramWidget::drawHalf(Half& half, int bins, double minimum, double width, const std::vector<int>& counts,
                               const std::string& unitText, int prefix) {
    // The counts are copied from the std::vector into the QVector the curve takes.
    half.histogram->drawHist(bins, minimum, width, QVector<int>(counts.begin(), counts.end()));
    half.plot->setXUnit(QString::fromStdString(unitText));
    // Kept for histogramFitText, which writes mean and sigma with this prefix.
    half.prefix = prefix;
}

void HistogramWidget::clearFitCurves() {
    for (Curve* curve : fitCurves) {
        curve->detach();
        delete curve;
    }
    fitCurves.clear();
    fitCounter = 0;
}

void HistogramWidget::onGaussianFit() {
    // A fitter reads its data unlocked while it runs: no new data until both have answered.
    if (current.fitRunning || voltage.fitRunning) {
        return;
    }
    // settle still waits for the thread and takes the lock, so the data the fitter read in its
    // last run are replaced only after that run has ended.
    for (Half* half : {&current, &voltage}) {
        half->handoff->settle();
        half->fitter->setData(half->histogram->data());
        // The flag is set before the fit starts and is cleared only by showFit for this half.
        half->fitRunning = true;
        half->fitter->fit();
    }
}

void HistogramWidget::onCurrentFitted(GaussianFitModel model) {
    showFit(current, model);
}

void HistogramWidget::onVoltageFitted(GaussianFitModel model) {
    showFit(voltage, model);
}

void HistogramWidget::showFit(Half& half, const GaussianFitModel& model) {
    // The flag is cleared and the handoff settled before the fitter is used to evaluate the model,
    // so its thread has ended by then.
    half.fitRunning = false;
    half.handoff->settle();
    QVector<double> x;
    QVector<double> y;
    half.fitter->evaluateLinearly(model, fitPoints, x, y);
    auto* curve = new Curve(fitCurveType, 1.0);
    fitCurves.append(curve);
    curve->attach(half.plot);
    curve->setTitle(QString::fromLatin1(half.fitName));
    // The colour cycles through the list by fitCounter: the first two answers of a result take
    // indexes 0 and 1, both red, and the 23rd wraps to index 0.
    curve->setColor(fitColors.at(fitCounter % fitColors.size()));
    fitCounter++;
    curve->setSamples(x, y);
    // Disabled at the first answer, while the other half's answer still arrives; showResult
    // enables it again for the next result.
    gaussianFitAction->setEnabled(false);
    emit fitPerformed(histogramFitText(QString::fromLatin1(half.kind), model.mean, model.sigma, half.prefix, half.unit));
    half.plot->replot();
    insertFormula(formulaLayout, formulaSpacer, model.toFormula(QString::fromLatin1(half.fitName)));
    addFitValueRows(fitTable, fitRows, QString::fromLatin1(half.fitName), {QStringLiteral("mean"), QStringLiteral("std")},
                    {model.mean, model.sigma});
}

// Writes one row per current bar as its centre and count, then the voltage bar with the same
// index; when the voltage has fewer bars, its columns stay empty. The channel is written 1-based.
QString HistogramWidget::getCsvData() {
    const QString& s = csvSeparator;
    QString text;
    QTextStream stream(&text);
    stream.setLocale(csvStreamLocale());
    stream << "Channel:" << s << resultChannel + 1 << "\n";
    stream << "Current " << current.plot->getXUnit() << s << "Samples " << current.plot->getYUnit() << s << "Voltage "
           << voltage.plot->getXUnit() << s << "Samples " << voltage.plot->getYUnit() << "\n";
    const QwtSeriesData<QwtIntervalSample>* currentBars = current.histogram->data();
    const QwtSeriesData<QwtIntervalSample>* voltageBars = voltage.histogram->data();
    for (size_t i = 0; i < currentBars->size(); ++i) {
        const QPointF c = barCentre(currentBars->sample(i));
        stream << c.x() << s << c.y() << s;
        if (i < voltageBars->size()) {
            const QPointF v = barCentre(voltageBars->sample(i));
            stream << v.x() << s << v.y();
        } else {
            stream << s;
        }
        stream << "\n";
    }
    stream.flush();
    return text;
}

// These three slots stay empty because the constructor hides their actions.
void HistogramWidget::onStoreEstimationToLabbook() {}

void HistogramWidget::onLinearFit() {}

void HistogramWidget::onBoltzmannSigmoidFit() {}

