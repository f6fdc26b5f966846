/*
 * Registers value types with Qt's meta-type system, each under the text name that signals and
 * queued calls spell it with, so that Qt can copy those values when a queued connection carries
 * them to another thread. It is one flat run of registrations with no state of its own.
 */
#include "metatypes.h"

#include <QList>
#include <QMetaType>
#include <QVector>

#include <qwt_legend_data.h>

#include <string>
#include <vector>

#include "apstatisticsconsumer.h"
#include "apthresholdconsumer.h"
#include "boltzmannsigmoidfitmodel.h"
#include "devicedetector.h"
#include "gaussianfitmodel.h"
#include "glbguicontrolsdisabler.h"
#include "linearfitmodel.h"
#include "measurement.h"
#include "measurementmetatypes.h"
#include "membranetestconsumer.h"
#include "noisereportconsumer.h"
#include "protocoldataplot.h"
#include "protocoldropanalysisitem.h"
#include "resistanceestimationconsumer.h"
#include "voltagetrackingconsumer.h"

// Must run before the first queued signal carries one of these types: Qt cannot queue an argument
// of an unregistered type and drops that delivery with a warning.
void registerMetaTypes() {
    // The string is registered as a further name for the type, so an argument declared with that
    // exact spelling is found.
    qRegisterMetaType<std::vector<std::string>>("vector <string>");
    qRegisterMetaType<dvkCommLib::Measurement>("dvkcl::Measurement_t");
    qRegisterMetaType<dvkCommLib::RangedMeasurement_t>("dvkcl::RangedMeasurement_t");
    qRegisterMetaType<ProtocolDataPlot::TriggerType_t>("ProtocolDataPlot::TriggerType_t");
    qRegisterMetaType<QList<QwtLegendData>>("QList <QwtLegendData>");
    qRegisterMetaType<QVector<int>>("QVector <int>");
    // Only the pointer is copied into the queue, so the item it points to must outlive the
    // delivery.
    qRegisterMetaType<ProtocolDropAnalysisItem*>("ProtocolDropAnalysisItem *");
    qRegisterMetaType<GlbGuiControlsDisabler_t>("GlbGuiControlsDisabler_t");
    // Each consumer's nested result type is registered by its full qualified name, which is how
    // signals declared outside the class must name it.
    qRegisterMetaType<NoiseReportConsumer::Result_t>("NoiseReportConsumer::Result_t");
    qRegisterMetaType<ResistanceEstimationConsumer::Result_t>("ResistanceEstimationConsumer::Result_t");
    qRegisterMetaType<MembraneTestConsumer::Result_t>("MembraneTestConsumer::Result_t");
    qRegisterMetaType<VoltageTrackingConsumer::Result_t>("VoltageTrackingConsumer::Result_t");
    qRegisterMetaType<ApThresholdConsumer::Result_t>("ApThresholdConsumer::Result_t");
    qRegisterMetaType<ApStatisticsConsumer::Result_t>("ApStatisticsConsumer::Result_t");
    qRegisterMetaType<LinearFitModel>("LinearFitModel");
    qRegisterMetaType<BoltzmannSigmoidFitModel>("BoltzmannSigmoidFitModel");
    qRegisterMetaType<GaussianFitModel>("GaussianFitModel");
}
