/*
 * Registers the three analyses' result types with Qt's meta-type system under the exact names
 * their signals use, so queued connections can copy them.
 */
#include "analysisresultmetatypes.h"

#include <QMetaType>

#include "membranetestconsumer.h"
#include "noisereportconsumer.h"
#include "resistanceestimationconsumer.h"

void registerAnalysisResultMetaTypes() {
    qRegisterMetaType<NoiseReportConsumer::Result_t>("NoiseReportConsumer::Result_t");
    qRegisterMetaType<ResistanceEstimationConsumer::Result_t>("ResistanceEstimationConsumer::Result_t");
    qRegisterMetaType<MembraneTestConsumer::Result_t>("MembraneTestConsumer::Result_t");
}
