#ifndef ANALYSISVIEWLINKS_H
#define ANALYSISVIEWLINKS_H

// Links each analysis view to its analysis the way the view takes it: results and run notices
// arrive queued on the GUI thread; channel, pulse count and mode choices go to the analysis.

class ApStatisticsConsumer;
class ApStatisticsWidget;
class ApThresholdConsumer;
class ApThresholdWidget;
class HistogramConsumer;
class HistogramWidget;
class IvGraphConsumer;
class IvGraphWidget;
class MembraneTestConsumer;
class MembraneTestWidget;
class NoiseReportConsumer;
class NoiseReportWidget;
class ResistanceEstimationConsumer;
class ResistanceEstimationWidget;
class SpectrumConsumer;
class SpectrumWidget;

void linkView(NoiseReportWidget* view, NoiseReportConsumer* analysis);
void linkView(HistogramWidget* view, HistogramConsumer* analysis);
void linkView(SpectrumWidget* view, SpectrumConsumer* analysis);
void linkView(ResistanceEstimationWidget* view, ResistanceEstimationConsumer* analysis);
void linkView(MembraneTestWidget* view, MembraneTestConsumer* analysis);
void linkView(IvGraphWidget* view, IvGraphConsumer* analysis);
void linkView(ApThresholdWidget* view, ApThresholdConsumer* analysis);
void linkView(ApStatisticsWidget* view, ApStatisticsConsumer* analysis);

#endif
