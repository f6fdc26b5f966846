/*
 * Draws noise spectra in a vertical splitter: the current spectrum in the upper plot and the
 * voltage spectrum in the lower, both over frequency. A new-result notice reaches onResult, which
 * pulls a copy through the source set by setResultSource and passes it to showResult; without a
 * source the notice is dropped. showResult records the selected channel, replaces both curves'
 * samples and sets the y units. getCsvData then writes the curves as they are drawn. Both curves
 * belong to this widget and are detached and deleted in the destructor.
 */
#include "spectrumwidget.h"

#include "analysisplot.h"
#include "curve.h"

#include <QAction>
#include <QComboBox>
#include <QSplitter>
#include <QTextStream>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const CurveType_t spectrumCurveType = 3;

// "pA" becomes "pA²/Hz".
QString densityUnit(const QString& unit) {
    return unit + QChar(0x00B2) + QStringLiteral("/Hz");
}

} // namespace

SpectrumWidget::SpectrumWidget(unsigned int channels, QWidget* parent) :
    AnalysisWidget(parent) {
    analysisTitle = QStringLiteral("Spectrum");
    setWindowTitle(analysisTitle);
    setMinimumSize(320, 240);

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->setChildrenCollapsible(true);
    currentPlot = new AnalysisPlot(nullptr, QString(), QString());
    voltagePlot = new AnalysisPlot(nullptr, QString(), QString());
    splitter->addWidget(currentPlot);
    splitter->addWidget(voltagePlot);
    mainLayout->addWidget(splitter);

    toolBar->show();
    channelAction->setVisible(channels > 1);
    exportAction->setVisible(true);
    exportSeparator->setVisible(true);
    for (QAction* action : {viewDataAction, labbookAction, linearFitAction, boltzmannFitAction, gaussianFitAction,
                            viewFormulaeAction, viewFitValuesAction, fitSeparator}) {
        action->setVisible(false);
    }
    addChannels(channels);

    currentCurve = new Curve(spectrumCurveType, 1.0);
    voltageCurve = new Curve(spectrumCurveType, 1.0);
    currentCurve->attach(currentPlot);
    voltageCurve->attach(voltagePlot);
    currentPlot->setXUnit(QStringLiteral("Hz"));
    voltagePlot->setXUnit(QStringLiteral("Hz"));
}

SpectrumWidget::~SpectrumWidget() {
    currentCurve->detach();
    voltageCurve->detach();
    delete currentCurve;
    delete voltageCurve;
}

void SpectrumWidget::setResultSource(ResultSource source) {
    resultSource = std::move(source);
}

void SpectrumWidget::onResult() {
    if (resultSource) {
        showResult(resultSource());
    }
}

void SpectrumWidget::showResult(const SpectrumResult_t& result) {
    // An index of -1, from a combo with no selection, is stored as channel 0, so the export header
    // then names channel 1.
    resultChannel = channelCombo->currentIndex() < 0 ? 0 : channelCombo->currentIndex();
    // Each curve takes only as many points as both of its arrays hold. For example, 512
    // frequencies and 500 current values draw 500 points.
    const int currentPoints =
        static_cast<int>(std::min(result.frequencies.size(), result.currentSpectrum.size()));
    const int voltagePoints =
        static_cast<int>(std::min(result.frequencies.size(), result.voltageSpectrum.size()));
    currentCurve->setSamples(result.frequencies.data(), result.currentSpectrum.data(), currentPoints);
    // The y unit becomes a power density: "pA" is shown as "pA²/Hz".
    currentPlot->setYUnit(densityUnit(result.currentUnitText));
    currentPlot->replot();
    voltageCurve->setSamples(result.frequencies.data(), result.voltageSpectrum.data(), voltagePoints);
    voltagePlot->setYUnit(densityUnit(result.voltageUnitText));
    voltagePlot->replot();
    showOnFirstResult();
}

QString SpectrumWidget::getCsvData() {
    const QString& s = csvSeparator;
    QString text;
    QTextStream stream(&text);
    stream.setLocale(csvStreamLocale());
    // Channels are written 1-based, so index 0 appears as 1. Both entries name the channel
    // recorded by showResult, not the one selected now.
    stream << "Current Channel:" << s << resultChannel + 1 << s << "Voltage Channel:" << s << resultChannel + 1 << "\n";
    stream << "Frequency " << currentPlot->getXUnit() << s << "Current Squared Module " << currentPlot->getYUnit() << s
           << "Voltage Squared Module " << voltagePlot->getYUnit() << "\n";
    // Rows follow the current curve. Where the voltage curve is shorter, the extra rows end with
    // the current value and a separator, leaving the voltage cell empty.
    const size_t voltagePoints = voltageCurve->dataSize();
    for (size_t i = 0; i < currentCurve->dataSize(); ++i) {
        const QPointF current = currentCurve->sample(i);
        stream << current.x() << s << current.y() << s;
        if (i < voltagePoints) {
            stream << voltageCurve->sample(i).y();
        }
        stream << "\n";
    }
    // Flushed so that every value written so far is in text before it is returned.
    stream.flush();
    return text;
}

void SpectrumWidget::onStoreEstimationToLabbook() {}

void SpectrumWidget::onLinearFit() {}

void SpectrumWidget::onBoltzmannSigmoidFit() {}

void SpectrumWidget::onGaussianFit() {}
