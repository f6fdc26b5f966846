/*
 * Connects each analysis consumer to its view. Run notices and results reach the view through
 * queued connections. Views that draw a stored result get a source lambda that calls the
 * consumer's getResult, and their onResult slot pulls from it when notified. Channel selections
 * reach the consumer as unsigned indices. Pulse spin boxes and the I-V mode combo send their
 * values straight to the consumer's slots. The threshold and statistics views receive the consumer
 * itself through setConsumer.
 */
#include "analysisviewlinks.h"

#include <QComboBox>
#include <QSpinBox>

#include "apstatisticsconsumer.h"
#include "apstatisticswidget.h"
#include "apthresholdconsumer.h"
#include "apthresholdwidget.h"
#include "histogramconsumer.h"
#include "histogramwidget.h"
#include "ivgraphconsumer.h"
#include "ivgraphwidget.h"
#include "membranetestconsumer.h"
#include "membranetestwidget.h"
#include "noisereportconsumer.h"
#include "noisereportwidget.h"
#include "resistanceestimationconsumer.h"
#include "resistanceestimationwidget.h"
#include "spectrumconsumer.h"
#include "spectrumwidget.h"

namespace {

// The run notices and the channel choice, which every view with a channel combo shares.
void linkRunAndChannel(AnalysisWidget* view, AnalysisConsumer* analysis) {
    QObject::connect(analysis, &AnalysisConsumer::analyzing, view, &AnalysisWidget::onAnalyzing, Qt::QueuedConnection);
    // Using analysis as the lambda's context means the connection ends when the consumer is
    // destroyed, and the call is made in that consumer's thread.
    QObject::connect(view, &AnalysisWidget::channelSelected, analysis,
                     [analysis](int idx) { analysis->onChannelSelected(static_cast<unsigned int>(idx)); });
}

void linkPulses(QSpinBox* pulses, PulseAnalysisConsumer* analysis) {
    // QOverload picks the int form of valueChanged, so every change of the box sends the new pulse
    // count.
    QObject::connect(pulses, QOverload<int>::of(&QSpinBox::valueChanged), analysis,
                     &PulseAnalysisConsumer::onPulsesNumChanged);
}

} // namespace

void linkView(NoiseReportWidget* view, NoiseReportConsumer* analysis) {
    // Every channel has its row: there is no channel to choose.
    QObject::connect(analysis, &AnalysisConsumer::analyzing, view, &AnalysisWidget::onAnalyzing, Qt::QueuedConnection);
    QObject::connect(analysis, &NoiseReportConsumer::result, view, &NoiseReportWidget::onResult, Qt::QueuedConnection);
}

void linkView(HistogramWidget* view, HistogramConsumer* analysis) {
    // The lambda holds the consumer by raw pointer, so the consumer must outlive every call the
    // view makes to its result source.
    view->setResultSource([analysis] { return analysis->getResult(); });
    linkRunAndChannel(view, analysis);
    QObject::connect(analysis, &HistogramConsumer::result, view, &HistogramWidget::onResult, Qt::QueuedConnection);
}

void linkView(SpectrumWidget* view, SpectrumConsumer* analysis) {
    view->setResultSource([analysis] { return analysis->getResult(); });
    linkRunAndChannel(view, analysis);
    QObject::connect(analysis, &SpectrumConsumer::result, view, &SpectrumWidget::onResult, Qt::QueuedConnection);
}

void linkView(ResistanceEstimationWidget* view, ResistanceEstimationConsumer* analysis) {
    linkRunAndChannel(view, analysis);
    QObject::connect(analysis, &ResistanceEstimationConsumer::result, view, &ResistanceEstimationWidget::onResult,
                     Qt::QueuedConnection);
    linkPulses(view->pulsesBox(), analysis);
}

void linkView(MembraneTestWidget* view, MembraneTestConsumer* analysis) {
    linkRunAndChannel(view, analysis);
    QObject::connect(analysis, &MembraneTestConsumer::result, view, &MembraneTestWidget::onResult,
                     Qt::QueuedConnection);
    linkPulses(view->pulsesBox(), analysis);
}

void linkView(IvGraphWidget* view, IvGraphConsumer* analysis) {
    view->setResultSource([analysis] { return analysis->getResult(); });
    // The view's own run notice opens a new series.
    QObject::connect(analysis, &AnalysisConsumer::analyzing, view, &IvGraphWidget::onAnalyzing, Qt::QueuedConnection);
    QObject::connect(view, &AnalysisWidget::channelSelected, analysis,
                     [analysis](int idx) { analysis->onChannelSelected(static_cast<unsigned int>(idx)); });
    QObject::connect(analysis, &IvGraphConsumer::result, view, &IvGraphWidget::onResult, Qt::QueuedConnection);
    // Each change of the combo's current index is sent to the consumer as the new mode.
    QObject::connect(view->currentValueBox(), QOverload<int>::of(&QComboBox::currentIndexChanged), analysis,
                     &IvGraphConsumer::onModeChanged);
}

void linkView(ApThresholdWidget* view, ApThresholdConsumer* analysis) {
    view->setConsumer(analysis);
}

void linkView(ApStatisticsWidget* view, ApStatisticsConsumer* analysis) {
    view->setConsumer(analysis);
}
